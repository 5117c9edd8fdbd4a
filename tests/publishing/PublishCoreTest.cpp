// Publishing without a server: addresses, targets, the manifest and the upload plan, and what
// a hostile answer or a hostile name does to a publish.
#include "TestServers.h"
#include "generation/GenerateCommand.h"
#include "publishing/Digest.h"
#include "publishing/PublishAddress.h"
#include "publishing/PublishCommand.h"
#include "publishing/PublishManifest.h"
#include "publishing/PublishTargets.h"
#include "support/TempDir.h"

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
// scribvane-generate writes for it, not the first of the catalogue.
TEST(PublishCommand, PublishesTheStoredDesign) {
    TempDir dir;
    const std::string templates = SCRIBVANE_TEMPLATES_DIR;
    const auto config = dir.Write("config.dat", TempDir::Read(templates + "/sample-config.dat") +
                                                    "<%%Template%%>Story<%%/Template%%>\r\n");
    std::filesystem::create_directories(dir / "made");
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
                                       (dir / "made" / "classic.html").string()});
    run(arguments, false);
    const std::string published = TempDir::Read(dir / "site" / "index.html");
    EXPECT_EQ(published, TempDir::Read(dir / "made" / "index.html"));
    EXPECT_NE(published, TempDir::Read(dir / "made" / "classic.html"));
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

} // namespace
} // namespace scribvane
