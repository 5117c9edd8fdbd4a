// Publishing without a server: addresses, targets, the manifest and the upload plan, what a
// hostile answer or a hostile name does to a publish, known_hosts, and the trust and password
// rules.
#include "TestServers.h"
#include "generation/GenerateCommand.h"
#include "publishing/Digest.h"
#include "publishing/KnownHosts.h"
#include "publishing/PublishAddress.h"
#include "publishing/PublishCommand.h"
#include "publishing/PublishError.h"
#include "publishing/PublishManifest.h"
#include "publishing/PublishRetry.h"
#include "publishing/PublishTargets.h"
#include "support/TempDir.h"
#include "utils/TextCoding.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>

namespace scribvane {
namespace {

using testing::TempDir;

TEST(PublishAddress, ReadsEveryProtocolAndRefusesWhatCouldLeaveTheFolder) {
    const struct {
        const char* text;
        const char* formatted; // nullptr: refused
    } cases[] = {
        {"sftp://ann@example.com:2222/var/www/offer/",
         "sftp://ann@example.com:2222/var/www/offer/"},
        {"ftps://example.com/site", "ftps://example.com/site/"},
        {"ftp://u%20x@[::1]:21/a%20b/./c//", "ftp://u%20x@[::1]:21/a%20b/c/"},
        {"webdav+https://h/dav/", "webdav+https://h/dav/"},
        {"webdav+http://h:8080", "webdav+http://h:8080/"},
        {"s3://letters/spring/?endpoint=https://s3.example:9000/&region=eu-west-1",
         "s3://letters/spring/?endpoint=https://s3.example:9000&region=eu-west-1"},
        {"file:///srv/site/", "file:///srv/site/"},
        {"  file:///a/%C3%BC \"q\"/  ", "file:///a/%C3%BC%20%22q%22/"},
        {"sftp://ann:secret@example.com/", nullptr},
        {"sftp://example.com/a/../etc/", nullptr},
        {"sftp://example.com/a/%2E%2E/etc/", nullptr},
        {"file:///..", nullptr},
        {"ftp://example.com:0/", nullptr},
        {"ftp://example.com:70000/", nullptr},
        {"ftp://exa mple.com/", nullptr},
        {"ftp://example.com/a%0Ab/", nullptr},
        {"ftp://example.com/a%zz/", nullptr},
        {"http://example.com/", nullptr},
        {"s3://Bad_Bucket/?endpoint=https://h", nullptr},
        {"s3://letters/", nullptr},
        {"file://otherhost/x/", nullptr},
    };
    for (const auto& c : cases) {
        std::string problem;
        const auto address = ParsePublishAddress(c.text, problem);
        if (!c.formatted) {
            EXPECT_FALSE(address) << c.text;
            EXPECT_FALSE(problem.empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(address) << c.text << ": " << problem;
        EXPECT_EQ(FormatPublishAddress(*address), c.formatted);
    }
}

TEST(PublishManifest, GarbageCountsAsNothingPublished) {
    const std::string digest(64, 'a');
    const Manifest manifest{{"index.html", digest},
                            {"logo \xc3\xbc \"q\".gif", std::string(64, 'b')}};
    EXPECT_EQ(ParseManifest(FormatManifest(manifest)), manifest);
    for (const std::string& garbage : std::vector<std::string>{
             std::string("no manifest"), "scribvane-publish 1\n" + digest + " ../x\n",
             "scribvane-publish 1\n" + digest + " a/b\n", "scribvane-publish 1\nshort name\n",
             "scribvane-publish 1\n" + std::string(64, 'G') + " x\n",
             "scribvane-publish 1\n" + digest + " .scribvane-publish\n",
             std::string(100000, '\0')}) {
        EXPECT_TRUE(ParseManifest(garbage).empty()) << garbage.substr(0, 80);
    }
}

TEST(PublishManifest, PlanSendsChangedPicturesFirstAndThePageLast) {
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    const struct {
        Manifest published;
        std::vector<std::string> send;
        std::size_t unchanged;
    } cases[] = {
        {{}, {"a.gif", "z.gif", "index.html"}, 0},
        {{{"index.html", a}, {"a.gif", a}, {"z.gif", a}}, {}, 3},
        {{{"index.html", b}, {"a.gif", a}, {"z.gif", a}}, {"index.html"}, 2},
        {{{"index.html", a}, {"a.gif", a}, {"old.gif", a}}, {"z.gif"}, 2},
    };
    const Manifest files{{"index.html", a}, {"a.gif", a}, {"z.gif", a}};
    for (const auto& c : cases) {
        const UploadPlan plan = MakeUploadPlan(files, "index.html", c.published);
        EXPECT_EQ(plan.send, c.send);
        EXPECT_EQ(plan.unchanged, c.unchanged);
        EXPECT_EQ(plan.next, files);
    }
}

TEST(PublishTargets, KeepOddNamesAndPassOverDamage) {
    TempDir dir;
    std::vector<PublishTarget> targets{
        {"My \"B\xc3\xbcro\" site", "file:///tmp/x/", "https://example.com/", {"SHA256:abc"}},
        {"line\nbreak", "file:///y/", "", {}},
    };
    WritePublishTargets(dir / "publish.dat", targets);
    auto read = ReadPublishTargets(dir / "publish.dat");
    ASSERT_EQ(read.size(), 1u); // a name with a line break cannot be kept
    EXPECT_EQ(read[0].name, targets[0].name);
    EXPECT_EQ(read[0].trusted, targets[0].trusted);
    dir.Write("publish.dat", "garbage\n[]\n[ok]\naddress=file:///z/\n[ok]\naddress=file:///w/\n"
                             "[empty]\npublic=x\n\x01\x02");
    read = ReadPublishTargets(dir / "publish.dat");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].address, "file:///z/");
}

TEST(Digest, FingerprintsMatchHoweverTheyArePasted) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string hex = CertificateFingerprint("abc");
    EXPECT_EQ(hex.substr(0, 6), "BA:78:");
    EXPECT_EQ(NormalizeFingerprint("sha256 Fingerprint=" + hex), hex);
    EXPECT_EQ(NormalizeFingerprint("SHA256 Fingerprint=ba:78:" + hex.substr(6)), hex);
    EXPECT_EQ(NormalizeFingerprint(" " + SshFingerprint("abc") + "= "), SshFingerprint("abc"));
    EXPECT_NE(NormalizeFingerprint("SHA256:abc"), NormalizeFingerprint("SHA256:ABC"));
}

int Publish(const std::filesystem::path& programFolder, const std::string& target,
            std::string& said) {
    std::ostringstream out;
    std::ostringstream err;
    const auto config = std::filesystem::path(SCRIBVANE_TEMPLATES_DIR) / "sample-config.dat";
    const int status = RunPublishCommand(
        {"--config", config.string(), "--templates", SCRIBVANE_TEMPLATES_DIR, "--publish", target},
        programFolder, out, err, [](const std::string&) { return std::nullopt; });
    said = out.str() + err.str();
    return status;
}

TEST(PublishCommand, HostileNamesAndAnswersEndInOneClearLine) {
    TempDir dir;
    const std::string odd = "B\xc3\xbcro \"quoted\" 'x'";
    WritePublishTargets(dir / "publish.dat",
                        {{odd, "file://" + (dir / "site" / odd).string() + "/", "", {}}});
    testing::HostileServer flood(testing::HostileServer::Answer::TenMegabytes);
    const std::string floodPort = std::to_string(flood.port());
    const struct {
        std::string target;
        int status;
        const char* said;
    } cases[] = {
        {odd, 0, "Published 1 files (0 unchanged) to file://"},
        {"file://" + dir.path().string() + "/site/../../escape/", 1, "may not name \"..\""},
        {"no such target", 1, "No publish target \"no such target\""},
        {"sftp://a@127.0.0.1:" + floodPort + "/x/", 1, "Publishing failed: "},
        {"ftps://a@127.0.0.1:" + floodPort + "/x/", 1, "Publishing failed: "},
        {"webdav+http://a@127.0.0.1:" + floodPort + "/x/", 1, "Publishing failed: "},
    };
    for (const auto& c : cases) {
        std::string said;
        EXPECT_EQ(Publish(dir.path(), c.target, said), c.status) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "site" / odd / "index.html"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
}

// A target's public address gives the published page absolute link-preview addresses of itself
// and of its copied cover, named as the file on the server; an address alone gives none.
TEST(PublishCommand, ThePublicAddressNamesThePageAndItsCover) {
    TempDir dir;
    dir.Write("cover \xc3\xbc.png", "\x89PNG\r\n\x1A\n");
    std::string config =
        TempDir::Read(std::filesystem::path(SCRIBVANE_TEMPLATES_DIR) / "sample-config.dat");
    const auto start = config.find("<%%CoverPicture%%>") + 18;
    config.replace(start, config.find("<%%/CoverPicture%%>") - start,
                   dir.path().string() + "/cover \xfc.png"); // Windows-1252 in the file
    const auto configFile = dir.Write("config.dat", config);
    const std::string site = "file://" + (dir / "site").string() + "/";
    WritePublishTargets(dir / "publish.dat", {{"Site", site, "https://x.test/o", {}}});
    const std::string og =
        R"(<meta property="og:image" content="https://x.test/o/cover%20%C3%BC.png">)"
        R"(<meta property="og:url" content="https://x.test/o/index.html">)";
    for (const auto& [target, named] : {std::pair{std::string("Site"), true}, {site, false}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunPublishCommand(
                      {"--config", configFile.string(), "--templates", SCRIBVANE_TEMPLATES_DIR,
                       "--template", "Classic", "--publish", target},
                      dir.path(), out, err, [](const std::string&) { return std::nullopt; }),
                  0)
            << err.str();
        const std::string page = TempDir::Read(dir / "site/index.html");
        EXPECT_EQ(page.find(og) != std::string::npos, named) << target;
        EXPECT_EQ(page.find("og:url") != std::string::npos, named) << target;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "site/cover \xc3\xbc.png"));
}

// Without --template the design the configuration chose is published, the same page that
// scribvane-generate writes for it, not the first of the catalogue, and the policy pages of a
// letter that names its seller with it.
TEST(PublishCommand, PublishesTheStoredDesign) {
    TempDir dir;
    const std::string templates = SCRIBVANE_TEMPLATES_DIR;
    const auto config = dir.Write("config.dat", TempDir::Read(templates + "/sample-config.dat") +
                                                    "<%%Template%%>Story<%%/Template%%>\r\n"
                                                    "<%%SellerName%%>Press<%%/SellerName%%>\r\n");
    std::filesystem::create_directories(dir / "made");
    std::filesystem::create_directories(dir / "other");
    const auto run = [&](const std::vector<std::string>& arguments, bool publish) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = publish
                               ? RunPublishCommand(arguments, dir.path(), out, err,
                                                   [](const std::string&) { return std::nullopt; })
                               : RunGenerateCommand(arguments, dir.path(), out, err);
        EXPECT_EQ(status, 0) << err.str();
    };
    const std::vector<std::string> letter = {"--config", config.string(), "--templates", templates};
    auto arguments = letter;
    arguments.insert(arguments.end(), {"--publish", "file://" + (dir / "site").string() + "/"});
    run(arguments, true);
    arguments = letter;
    arguments.insert(arguments.end(), {"--output", (dir / "made" / "index.html").string()});
    run(arguments, false);
    arguments.insert(arguments.end(), {"--template", "Classic", "--output",
                                       (dir / "other" / "classic.html").string()});
    run(arguments, false);
    const std::string published = TempDir::Read(dir / "site" / "index.html");
    EXPECT_EQ(published, TempDir::Read(dir / "made" / "index.html"));
    EXPECT_NE(published, TempDir::Read(dir / "other" / "classic.html"));
    for (const char* policy : {"privacy.html", "terms.html"}) {
        EXPECT_EQ(TempDir::Read(dir / "site" / policy), TempDir::Read(dir / "made" / policy));
        EXPECT_NE(TempDir::Read(dir / "site" / policy).find("Press"), std::string::npos);
    }
}

TEST(PublishCommand, TheGeneratorHandsPublishingToItsHelperWithTheSameArguments) {
    TempDir dir;
    const std::string command = std::string(SCRIBVANE_BIN_DIR) + "/scribvane-generate --config " +
                                SCRIBVANE_TEMPLATES_DIR + "/sample-config.dat --templates " +
                                SCRIBVANE_TEMPLATES_DIR + " --publish file://" +
                                dir.path().string() + "/site/ > " + (dir / "out").string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(TempDir::Read(dir / "out"),
              "Published 1 files (0 unchanged) to file://" + dir.path().string() + "/site/\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "site/index.html"));
}

TEST(PublishCommand, AServerThatNeverAnswersTimesOutAfterTwentySeconds) {
    testing::HostileServer silent(testing::HostileServer::Answer::Nothing);
    TempDir dir;
    std::string said;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        Publish(dir.path(), "sftp://a@127.0.0.1:" + std::to_string(silent.port()) + "/x/", said),
        1);
    EXPECT_NE(said.find("timed out after 20 s"), std::string::npos) << said;
    // Bounded: the test itself must not hang when the time-out is lost.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

// --- known_hosts and the trust and password rules ------------------------------------------

// An SSH key blob of the type, as a server sends it: the type's name, then the key's bytes.
std::string KeyBlob(const std::string& type, char fill) {
    const auto length = [](std::size_t n) {
        return std::string{'\0', '\0', static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)};
    };
    return length(type.size()) + type + length(32) + std::string(32, fill);
}

// A known_hosts line for `name` ("host" or "[host]:port"), hashed as ssh -H writes it.
std::string HashedLine(const std::string& name, const std::string& type, const std::string& blob) {
    const std::string salt(20, '\x5A');
    return "|1|" + EncodeBase64(salt) + "|" + EncodeBase64(HmacSha1(salt, name)) + " " + type +
           " " + EncodeBase64(blob) + "\n";
}

TEST(KnownHosts, FindsPlainAndHashedEntriesAndTellsAChangedKey) {
    const std::string ed = "ssh-ed25519";
    const std::string key = KeyBlob(ed, 'A');
    const std::string other = KeyBlob(ed, 'B');
    const std::string rsa = KeyBlob("ssh-rsa", 'C');
    const auto plain = [&](const std::string& hosts, const std::string& blob) {
        return hosts + " " + ed + " " + EncodeBase64(blob) + " someone@laptop\n";
    };
    const struct {
        const char* name;
        std::string file;
        const char* host;
        int port;
        KnownHostKey expected;
    } cases[] = {
        {"plain hit", plain("example.com", key), "example.com", 0, KnownHostKey::Known},
        {"hit in a list, any case", plain("a.test,EXAMPLE.com,1.2.3.4", key), "Example.COM", 22,
         KnownHostKey::Known},
        {"hit on another port", plain("[example.com]:2222", key), "example.com", 2222,
         KnownHostKey::Known},
        {"hashed hit", HashedLine("example.com", ed, key), "example.com", 0, KnownHostKey::Known},
        {"hashed hit on another port", HashedLine("[::1]:2222", ed, key), "[::1]", 2222,
         KnownHostKey::Known},
        {"wildcard hit", plain("*.example.com", key), "shop.example.com", 0, KnownHostKey::Known},
        {"miss: another host", plain("example.org", key), "example.com", 0, KnownHostKey::Unknown},
        {"miss: the entry is for port 22", plain("example.com", key), "example.com", 2222,
         KnownHostKey::Unknown},
        {"miss: negated", plain("*.example.com,!shop.example.com", key), "shop.example.com", 0,
         KnownHostKey::Unknown},
        {"miss: only a key of another type", "example.com ssh-rsa " + EncodeBase64(rsa) + "\n",
         "example.com", 0, KnownHostKey::Unknown},
        {"miss: hashed for another host", HashedLine("example.org", ed, other), "example.com", 0,
         KnownHostKey::Unknown},
        {"miss: comments and garbage",
         "# example.com " + ed + " x\n\n|1|zz\n@cert-authority " + plain("example.com", other),
         "example.com", 0, KnownHostKey::Unknown},
        {"plain mismatch", plain("example.com", other), "example.com", 0, KnownHostKey::Changed},
        {"hashed mismatch", HashedLine("[example.com]:2222", ed, other), "example.com", 2222,
         KnownHostKey::Changed},
        {"an old key beside the current one",
         plain("example.com", other) + plain("example.com", key), "example.com", 0,
         KnownHostKey::Known},
        {"revoked", "@revoked " + plain("*", key) + plain("example.com", key), "example.com", 0,
         KnownHostKey::Changed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookUpKnownHost(c.file, c.host, c.port, key), c.expected) << c.name;
    }
}

// What the rules ask after each attempt: a script of what the attempts throw, answered as a user
// would (trusting, typing a password) until the script says the user cancels the question.
TEST(PublishRetry, AsksToTrustAnUnknownServerAndForAPasswordOnlyWhenNeeded) {
    using Ask = PublishRetry::Ask;
    const PublishError unknown(PublishFailure::UntrustedServer, "not known", "curl", "SHA256:fp");
    const PublishError refused(PublishFailure::WrongPassword, "refused", "curl: login denied");
    const PublishError changed(PublishFailure::ServerChanged, "identity changed", "curl");
    const PublishError cancelled(PublishFailure::Cancelled, "cancelled");
    const struct {
        const char* name;
        Protocol protocol;
        std::optional<std::string> secret;
        std::vector<std::optional<PublishError>> attempts; // nothing: the attempt succeeds
        std::vector<Ask> asked;
        std::size_t cancelAt = 99; // the user cancels this question (counted from 0)
        std::vector<std::string> trusted = {};
    } cases[] = {
        {"unknown host, trusted",
         Protocol::Sftp,
         std::nullopt,
         {unknown, std::nullopt},
         {Ask::Trust, Ask::Nothing},
         99,
         {"SHA256:fp"}},
        {"unknown host, question cancelled",
         Protocol::Sftp,
         std::nullopt,
         {unknown},
         {Ask::Trust},
         0},
        {"keys refused, then the password works",
         Protocol::Sftp,
         std::nullopt,
         {refused, std::nullopt},
         {Ask::Password, Ask::Nothing}},
        {"keys refused, then a wrong password",
         Protocol::Sftp,
         std::nullopt,
         {refused, refused},
         {Ask::Password, Ask::GiveUp}},
        {"a wrong password typed with the target",
         Protocol::Sftp,
         "typed",
         {refused},
         {Ask::GiveUp}},
        {"ftp asks before sending anything",
         Protocol::Ftps,
         std::nullopt,
         {std::nullopt},
         {Ask::Password, Ask::Nothing}},
        {"password question cancelled",
         Protocol::WebDavHttps,
         std::nullopt,
         {},
         {Ask::Password},
         0},
        {"unknown, then the password",
         Protocol::WebDavHttps,
         "p",
         {unknown, refused},
         {Ask::Trust, Ask::GiveUp},
         99,
         {"SHA256:fp"}},
        {"a changed host key is never offered",
         Protocol::Sftp,
         std::nullopt,
         {changed},
         {Ask::GiveUp}},
        {"publishing cancelled", Protocol::Ftp, "p", {cancelled}, {Ask::Cancelled}},
        {"a folder needs nothing", Protocol::Folder, std::nullopt, {std::nullopt}, {Ask::Nothing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PublishRetry retry(c.protocol, {}, c.secret);
        std::size_t attempts = 0;
        const auto attempt = [&](const TransportSettings& settings) {
            ASSERT_LT(attempts, c.attempts.size()) << "one attempt too many";
            if (c.protocol != Protocol::Folder && c.protocol != Protocol::Sftp) {
                EXPECT_FALSE(settings.password.empty()) << "sent without a password";
            }
            if (const auto& failure = c.attempts[attempts++]) {
                throw *failure;
            }
        };
        std::vector<Ask> asked;
        for (bool going = true; going && asked.size() <= c.asked.size();) {
            const PublishRetry::Next next = retry.Run(attempt);
            asked.push_back(next.ask);
            going = asked.size() - 1 < c.cancelAt;
            if (next.ask == Ask::Trust && going) {
                EXPECT_EQ(next.fingerprint, "SHA256:fp");
                retry.Trust(next.fingerprint);
            } else if (next.ask == Ask::Password && going) {
                retry.UseSecret("typed");
            } else if (next.ask == Ask::GiveUp) {
                EXPECT_FALSE(next.message.empty());
                EXPECT_TRUE(next.details.starts_with("curl")) << next.details;
                going = false;
            } else {
                going = going && next.ask != Ask::Nothing && next.ask != Ask::Cancelled;
            }
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(attempts, c.attempts.size());
        EXPECT_EQ(retry.settings().trusted, c.trusted);
    }
    PublishRetry s3(Protocol::S3, {}, "KEY:se:cret");
    EXPECT_EQ(s3.settings().keyId, "KEY");
    EXPECT_EQ(s3.settings().password, "se:cret");
}

} // namespace
} // namespace scribvane
