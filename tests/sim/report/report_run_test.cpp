// Reports of whole runs on the sample device: `run --report` and `test --report --record-dir`.
#include <cairo.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <span>
#include <sstream>

#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "tools/sim/commands/RunCommand.h"
#include "tools/sim/commands/TestCommand.h"
#include "ui/ImageDecoding.h"

namespace {

constexpr const char* kCallScenario =
    "present\nwait idle\ntap contact 2\nwait idle\ntap option call\nexpect open facetime-audio://(555)1234567\n";

using Ran = SimRun;

// The files a page links to or shows (its src and href values other than "#..."), each of which must
// be a relative path to a file in the report.
std::vector<std::string> linksOf(const std::string& html) {
  std::vector<std::string> links;
  static const std::regex attribute(R"re((?:src|href)="([^"]*)")re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute); it != std::sregex_iterator(); ++it) {
    std::string link = (*it)[1];
    if (!link.empty() && link[0] != '#') links.push_back(link);
  }
  return links;
}

void expectLinksInside(const fs::path& page) {
  SCOPED_TRACE(page.string());
  for (const std::string& link : linksOf(readText(page))) {
    EXPECT_EQ(link.find(':'), std::string::npos) << link;
    EXPECT_NE(link[0], '/') << link;
    EXPECT_TRUE(fs::is_regular_file(page.parent_path() / link)) << link;
  }
}

// The size of a report's picture, as a decoder reads it; 0 by 0 when it does not decode.
std::pair<int, int> pictureSize(const fs::path& file) {
  const std::string bytes = readText(file);
  auto pixels = ui::decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return pixels ? std::pair(pixels->width, pixels->height) : std::pair(0, 0);
}

class ReportRunTest : public ::testing::Test {
 protected:
  Ran run(const std::string& scenario, sim::RunCommand::Options options) {
    options.scenario = "-";
    options.session.files.root = TAPDECK_SAMPLE_DEVICE;
    options.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
    options.session.outDir = folder.path() / "out";
    options.session.seed = 1;
    return runCommand(options, scenario);
  }

  Ran test(sim::SuiteOptions options) {
    options.session.files.root = TAPDECK_SAMPLE_DEVICE;
    options.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
    options.session.outDir = folder.path() / "out";
    options.session.seed = 1;
    Ran ran = testCommand(options);
    ran.out = withoutTimes(ran.out);
    return ran;
  }

  TempFolder folder;
};

}  // namespace

TEST_F(ReportRunTest, RunWritesAPageWithAPictureAfterEachLineAndTheRecording) {
  const fs::path report = folder.path() / "report";
  // What an earlier, longer report left: its pictures go, other files stay.
  writeText(report / "line-0099.png", "old");
  writeText(report / "notes.txt", "mine");
  sim::RunCommand::Options options;
  options.reportDir = report;
  options.recordFile = folder.path() / "call.webp";
  Ran ran = run(kCallScenario, options);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("\nreport: " + (report / "index.html").string() + "\n"), std::string::npos) << ran.out;

  const std::string html = readText(report / "index.html");
  EXPECT_NE(html.find("<img src=\"recording.webp\""), std::string::npos);
  EXPECT_EQ(readText(report / "recording.webp"), readText(*options.recordFile));
  EXPECT_NE(html.find("<span class=\"kind\">open</span> facetime-audio://(555)1234567"), std::string::npos);
  expectLinksInside(report / "index.html");
  EXPECT_FALSE(fs::exists(report / "line-0099.png"));
  EXPECT_EQ(readText(report / "notes.txt"), "mine");

  // Six lines, six pictures shown; a line that changed nothing on the screen shows the picture before
  // it (the tap on Marcus comes at the moment the row settled, the expectation after the tap on the
  // option), which is written once. Half the device's pixels by default.
  std::vector<std::string> shown;
  std::set<std::string> files;
  for (const std::string& link : linksOf(html)) {
    if (link.rfind("line-", 0) != 0) continue;
    shown.push_back(link);
    files.insert(link);
  }
  EXPECT_EQ(shown.size(), 12u);  // each in a link and an image
  EXPECT_LT(files.size(), 6u);
  EXPECT_TRUE(files.count("line-0001.jpg"));
  for (const std::string& file : files) EXPECT_EQ(pictureSize(report / file), std::make_pair(320, 568)) << file;
}

TEST_F(ReportRunTest, ReportingChangesNothingInTheRun) {
  // Lines before the host is made have no screen and no state to show; asking for them would make the
  // host early.
  const std::string scenario = "device iphone4\nset labelColor 1\npresent\nwait idle\ntap contact 2\nwait 0.3\nstate\n";
  Ran plain = run(scenario, {});
  sim::RunCommand::Options options;
  options.reportDir = folder.path() / "report";
  options.pictures.reportScale = 0.25;
  Ran reported = run(scenario, options);
  ASSERT_EQ(reported.status, 0) << reported.err;
  EXPECT_EQ(reported.out, plain.out + "report: " + (options.reportDir / "index.html").string() + "\n");

  const std::string html = readText(folder.path() / "report/index.html");
  EXPECT_NE(html.find("<dd>iphone4</dd>"), std::string::npos);
  EXPECT_EQ(html.find("line-0001.jpg"), std::string::npos);
  EXPECT_EQ(html.find("line-0002.jpg"), std::string::npos);
  EXPECT_EQ(pictureSize(folder.path() / "report/line-0003.jpg"), std::make_pair(160, 240));
}

// The page names the way the device was held beside the device: as the run started it (--orientation),
// or as the scenario's own line turned it.
TEST_F(ReportRunTest, ThePageNamesTheOrientationBesideTheDevice) {
  struct Case {
    int option;
    const char* scenario;
    const char* shown;
  };
  const Case cases[] = {
      {1, "present\n", "portrait (1)"},
      {3, "present\n", "landscape (3)"},
      {1, "orientation 4\npresent\n", "landscape (4)"},
      {3, "present\norientation 2\nwait idle\n", "portrait (2)"},
  };
  for (const Case& c : cases) {
    sim::RunCommand::Options options;
    options.reportDir = folder.path() / "report";
    options.session.orientation = c.option;
    Ran ran = run(c.scenario, options);
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::string html = readText(folder.path() / "report/index.html");
    EXPECT_NE(html.find("<dt>Device</dt><dd>iphone5</dd>\n<dt>Orientation</dt><dd>" + std::string(c.shown) + "</dd>"),
              std::string::npos)
        << c.scenario;
  }
}

TEST_F(ReportRunTest, TestWritesAnIndexAPagePerScenarioAndTheirRecordings) {
  const fs::path scenarios = folder.path() / "checks";
  writeText(scenarios / "call.scenario", kCallScenario);
  writeText(scenarios / "wrong.scenario", "present\nwait idle\nexpect sliders.length == 2\nstate\n");
  writeText(scenarios / "landscape/row.scenario", "orientation landscape\npresent\nwait idle\n");
  sim::SuiteOptions options;
  options.paths = {scenarios.string()};
  options.jobs = 1;
  Ran plain = test(options);

  const fs::path report = folder.path() / "report";
  options.reportDir = report;
  options.recordDir = folder.path() / "recordings";
  options.pictures.fps = 10;
  Ran one = test(options);
  options.jobs = 3;
  Ran three = test(options);
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err, "");
  // Nothing of the recordings is printed, whatever -j is: the same lines, and the report's.
  EXPECT_EQ(one.out, plain.out + "report: " + (report / "index.html").string() + "\n");
  EXPECT_EQ(three.out, one.out);

  for (const char* name : {"call", "wrong", "landscape/row"}) {
    EXPECT_TRUE(fs::is_regular_file(options.recordDir / (std::string(name) + ".webp"))) << name;
  }
  const std::string index = readText(report / "index.html");
  std::size_t wrong = index.find("<a href=\"scenarios/003-wrong/index.html\">wrong</a>");
  std::size_t call = index.find("<a href=\"scenarios/001-call/index.html\">call</a>");
  std::size_t row = index.find("<a href=\"scenarios/002-landscape-row/index.html\">landscape/row</a>");
  ASSERT_NE(wrong, std::string::npos);
  ASSERT_NE(call, std::string::npos);
  ASSERT_NE(row, std::string::npos);
  EXPECT_LT(wrong, call);
  EXPECT_LT(call, row);
  expectLinksInside(report / "index.html");

  const fs::path wrongPage = report / "scenarios/003-wrong/index.html";
  expectLinksInside(wrongPage);
  const std::string page = readText(wrongPage);
  EXPECT_NE(page.find("<a href=\"../../index.html\">All scenarios</a>"), std::string::npos);
  EXPECT_NE(page.find("<img src=\"recording.webp\""), std::string::npos);
  EXPECT_NE(page.find("<span class=\"kind\">FAIL</span> expected sliders.length == 2, got 1"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"time\">not played</span>"), std::string::npos);
}

namespace {

// The item of a line on a page, up to the next line's.
std::string lineItemOf(const std::string& html, int line) {
  std::size_t start = html.find("<li class=\"line\" id=\"line-" + std::to_string(line) + "\">");
  if (start == std::string::npos) return "";
  return html.substr(start, html.find("<li class=\"line", start + 1) - start);
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

}  // namespace

// Lines cost what they change: a wait while nothing runs keeps the picture and the state before it
// (but for the time); a wait while the row moves or a tap makes them anew, and shows what changed.
TEST_F(ReportRunTest, ALineShowsWhatItChanged) {
  sim::RunCommand::Options options;
  options.reportDir = folder.path() / "report";
  Ran ran = run("present\nwait 0.3\nwait idle\nwait 1\nwait idle\ntap contact 2\nwait 0.05\n", options);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string html = readText(folder.path() / "report/index.html");
  constexpr const char* kWhole = "<pre class=\"state\">";
  constexpr const char* kChanges = "<pre class=\"changes\">";
  constexpr const char* kTime = "<p>Only the time changed</p>";
  struct Case {
    int line;
    const char* state;    // how the state after it is shown
    const char* picture;  // the picture shown
    const char* shown;    // an element listed as visible after it; null: the list is not written again
  };
  // The state holds where moving views are heading and, for the screen reader, where their elements are
  // drawn: while the row slides in (line 2) and the options fan out (line 7), both change. The tap's
  // picture is the one before it: the options start to move after it. The visible elements are listed
  // first, then only when their labels change: the contacts come in, then the options.
  const Case cases[] = {
      {1, kWhole, "line-0001.jpg", "Home screen <small>button</small>"},
      {2, kChanges, "line-0002.jpg", "Zoë Ångström <small>button</small>"},
      {3, kChanges, "line-0003.jpg", nullptr},
      {4, kTime, "line-0003.jpg", nullptr},
      {5, kTime, "line-0003.jpg", nullptr},
      {6, kChanges, "line-0003.jpg", nullptr},
      {7, kChanges, "line-0007.jpg", "Message Marcus Webb <small>button</small>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string item = lineItemOf(html, c.line);
    EXPECT_NE(item.find(c.state), std::string::npos) << item;
    EXPECT_NE(item.find("<img src=\"" + std::string(c.picture) + "\""), std::string::npos) << item;
    if (c.shown) {
      EXPECT_NE(item.find("<span class=\"element\">" + std::string(c.shown) + "</span>"), std::string::npos) << item;
    } else {
      EXPECT_EQ(item.find("class=\"elements\""), std::string::npos) << item;
    }
  }
  // In reading order: the row, then the options below its top edge, then the cards.
  const std::string fanned = lineItemOf(html, 7);
  EXPECT_LT(fanned.find(">Marcus Webb <small>"), fanned.find(">FaceTime Audio Marcus Webb <small>"));
  EXPECT_LT(fanned.find(">FaceTime Audio Marcus Webb <small>"), fanned.find(">Home screen <small>"));
  for (const char* line : {"0004", "0005", "0006"}) {
    EXPECT_FALSE(fs::exists(folder.path() / ("report/line-" + std::string(line) + ".jpg"))) << line;
  }
}

// A run of more lines than a page holds: pages of 1,000 lines linked both ways, each with the state
// whole once and the visible elements listed once and where they change; the still waits share one
// picture; an earlier, longer report's pages and pictures go once this one is in place; no scratch file
// is left.
TEST_F(ReportRunTest, ALongRunIsWrittenOverPages) {
  const fs::path report = folder.path() / "report";
  writeText(report / "page-0002.html", "old");
  writeText(report / "page-0005.html", "old");
  writeText(report / "line-0003.png", "old");
  writeText(report / "line-0002.png", "old");
  writeText(report / "recording.gif", "old");
  std::string scenario = "present\nwait idle\n";
  for (int i = 0; i < 1100; ++i) scenario += "wait 0.01\n";
  scenario += "tap contact 2\nwait idle\n";
  sim::RunCommand::Options options;
  options.reportDir = report;
  Ran ran = run(scenario, options);
  ASSERT_EQ(ran.status, 0) << ran.err;

  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(report)) files.insert(entry.path().filename().string());
  // The tap's picture is the one before it (the options start to move after it): not written again.
  EXPECT_EQ(files, (std::set<std::string>{"index.html", "page-0002.html", "line-0001.jpg", "line-0002.jpg",
                                          "line-1104.jpg"}));
  const std::string first = readText(report / "index.html");
  const std::string second = readText(report / "page-0002.html");
  expectLinksInside(report / "index.html");
  expectLinksInside(report / "page-0002.html");
  EXPECT_NE(first.find("<dd>1104 of 1104</dd>"), std::string::npos);
  EXPECT_EQ(count(first, "<li class=\"line"), 1000u);
  EXPECT_EQ(count(second, "<li class=\"line"), 104u);
  EXPECT_NE(first.find("href=\"page-0002.html\" rel=\"next\" data-line=\"line-1001\""), std::string::npos);
  EXPECT_NE(second.find("href=\"index.html\" rel=\"prev\" data-line=\"line-1000\""), std::string::npos);
  for (const std::string* page : {&first, &second}) EXPECT_EQ(count(*page, "<pre class=\"state\">"), 1u);
  EXPECT_EQ(count(first, "<p>Only the time changed</p>"), 998u);
  EXPECT_NE(lineItemOf(first, 1000).find("<img src=\"line-0002.jpg\""), std::string::npos);
  EXPECT_NE(lineItemOf(second, 1001).find("<pre class=\"state\">"), std::string::npos);
  EXPECT_NE(lineItemOf(second, 1103).find("<pre class=\"changes\">"), std::string::npos);
  EXPECT_NE(lineItemOf(second, 1103).find("<img src=\"line-0002.jpg\""), std::string::npos);
  EXPECT_FALSE(fs::exists(report / "line-0002.png"));
  // Listed after the present and when the row is in; again at the second page's first line, and when
  // the options show.
  EXPECT_EQ(count(first, "<p class=\"elements\">"), 2u);
  EXPECT_NE(lineItemOf(second, 1001).find("<p class=\"elements\">"), std::string::npos);
  EXPECT_NE(lineItemOf(second, 1104).find(">Mail Marcus Webb <small>button</small>"), std::string::npos);
}

// The screen comes back to one it showed before (the options fold back into the row): that picture is
// shown again, not written again, and the report's pictures are JPEG.
TEST_F(ReportRunTest, AScreenShownBeforeIsShownFromItsPicture) {
  sim::RunCommand::Options options;
  options.reportDir = folder.path() / "report";
  Ran ran = run("present\nwait idle\ntap contact 2\nwait idle\ntap contact 2\nwait idle\n", options);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string html = readText(folder.path() / "report/index.html");
  EXPECT_NE(lineItemOf(html, 6).find("<img src=\"line-0002.jpg\""), std::string::npos) << lineItemOf(html, 6);
  EXPECT_FALSE(fs::exists(folder.path() / "report/line-0006.jpg"));
  const std::string picture = readText(folder.path() / "report/line-0002.jpg");
  EXPECT_EQ(picture.substr(0, 3), "\xFF\xD8\xFF");
}
