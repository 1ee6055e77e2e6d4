// The report pages as HTML: escaping, what a scenario's page shows for each line, the index's order and
// links. No browser here (tests/report runs one).
#include <gtest/gtest.h>

#include <regex>

#include "tools/sim/report/Html.h"
#include "tools/sim/report/IndexPage.h"
#include "tools/sim/report/ReportPages.h"
#include "tools/sim/report/ScenarioPage.h"
#include "tools/sim/report/StateChanges.h"

using nlohmann::json;
using sim::Event;
using sim::ScenarioResult;

namespace {

// One line of a scenario page: its item, up to the next line's.
std::string lineItem(const std::string& html, int line) {
  std::size_t id = html.find("id=\"line-" + std::to_string(line) + "\"");
  if (id == std::string::npos) return "";
  // The id sits inside the opening tag, so the search goes backwards from it to where the item
  // begins. The classes before the id, such as "line failed", are then part of what the tests can
  // look for.
  std::size_t start = html.rfind("<li ", id);
  // For the last line nothing follows, and find gives npos. Subtracting start from that still
  // leaves a count far past the end, which substr cuts to the text there is: the last item runs on
  // to the end of the page. A check that something is absent from it therefore covers the page's
  // tail too.
  return html.substr(start, html.find("</li>\n<li class=\"line", start) - start);
}

sim::ScenarioReport twoLineReport() {
  sim::ScenarioReport report;
  report.result.name = "call";
  report.result.file = "checks/call.scenario";
  report.device = "iphone5";
  report.root = "/roots/sample";
  report.lines = sim::ScenarioReport::linesOf("present\n# a comment\ntap contact 2\nexpect open tel://1\n");
  return report;
}

}  // namespace

TEST(ReportHtml, EscapesWhatWouldEndTextOrAnAttribute) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Escaping is not idempotent: "&amp;" comes out as "&amp;amp;", so a text has to pass through it
  // exactly once on its way to the page. Both kinds of quote are replaced because a text may end
  // up inside an attribute, and letters outside ASCII pass through as they are.
  const Case cases[] = {
      {"", ""},
      {"plain Zoë", "plain Zoë"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a & b &amp;", "a &amp; b &amp;amp;"},
      {R"(" onmouseover="x)", "&quot; onmouseover=&quot;x"},
      {"it's", "it&#39;s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sim::Html::escape(c.text), c.escaped);
  }
}

TEST(ReportHtml, LinesOfAScenarioAreThoseThatSaySomething) {
  // Counted by newlines this is six lines: "present" with a carriage return, an empty one, a
  // comment, a command between tabs, one of a space and a vertical tab, and "state" with no
  // newline at its end. Those that are kept have the numbers 1, 4 and 6. White space is trimmed at
  // both ends, but a comment after a command stays in its text.
  auto lines = sim::ScenarioReport::linesOf("present\r\n\n   # only a comment\n\twait 1   # half a comment\t\n \v\nstate");
  // An ASSERT, because the checks below index the lines and would read past the end if fewer came
  // back.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(lines[0].text, "present");
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[1].text, "wait 1   # half a comment");
  EXPECT_EQ(lines[2].number, 6);
  EXPECT_EQ(lines[2].text, "state");
  EXPECT_TRUE(sim::ScenarioReport::linesOf("").empty());
}

// Every text that comes from a scenario, a log, a URL, the state or a message is escaped where the page
// shows it.
TEST(ScenarioPage, EscapesEverythingFromTheRun) {
  // Holds both angle brackets and both kinds of quote, so it could break out of text and of an
  // attribute alike. The word FIELD is swapped for the field's own name, which makes each text
  // unique: a page that escapes the log but not the URL fails for the URL alone.
  const std::string hostile = "<img src=x onerror=\"alert('FIELD')\">";
  auto marked = [&](const std::string& field) { return std::regex_replace(hostile, std::regex("FIELD"), field); };
  sim::ScenarioReport report;
  report.result.name = marked("name");
  report.result.file = marked("file");
  report.result.failures.push_back({2, marked("failure")});
  report.device = marked("device");
  report.root = marked("root");
  report.lines = sim::ScenarioReport::linesOf("tap contact \"" + marked("line") + "\"\nexpect log \"x\"\n");
  report.lines[0].played = true;
  report.lines[0].events = {
      Event{Event::Kind::Log, 1, 0, {{"text", marked("log")}}},
      Event{Event::Kind::Open, 1, 0, {{"url", marked("url")}}},
      Event{Event::Kind::Tap, 1, 0, {{"x", 1}, {"y", 2}, {"hit", marked("hit")}, {"note", marked("note")}}},
  };
  // Handled apart from the other fields: dump puts a backslash before each double quote, so the
  // marked text is no longer in the state as it was given. That is why "state" is missing from the
  // loop's list and has its own check at the end.
  report.lines[0].state = sim::ReportState{true, json{{"log", {marked("state")}}}.dump(2)};
  report.lines[0].picture = sim::ReportPicture{"line-0001.png", 320, 568};
  report.lines[0].elements = std::vector<sim::ReportElement>{{marked("label"), marked("traits")}};
  report.lines[1].played = true;
  report.lines[1].events = {Event{Event::Kind::Expect, 2, 0,
                                  {{"passed", false}, {"expected", "x"}, {"got", "y"}, {"message", marked("expect")}}}};
  report.lines[1].error = marked("error");

  const std::string html = sim::ScenarioPage::write(report);
  // Each field needs both checks. Without the second, a page that left the field out altogether
  // would pass; without the first, one that showed it escaped in one place and raw in another
  // would.
  for (const char* field : {"name", "file", "failure", "device", "root", "line", "log", "url", "hit", "note", "expect",
                            "error", "label", "traits"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(html.find(marked(field)), std::string::npos);
    EXPECT_NE(html.find(sim::Html::escape(marked(field))), std::string::npos);
  }
  // The state is JSON text first (its quotes escaped by JSON), then HTML.
  EXPECT_EQ(html.find("<img src=x"), std::string::npos);
  // Each quote went through two escapings in turn: JSON made it a backslash and a quote, then HTML
  // turned that quote into &quot; and left the backslash alone. Doing HTML first would give a
  // different text, with no backslash in it.
  EXPECT_NE(html.find("&lt;img src=x onerror=\\&quot;alert(&#39;state&#39;)\\&quot;&gt;"), std::string::npos);
}

TEST(ScenarioPage, ShowsEachLineWithItsEventsChecksPictureAndState) {
  sim::ScenarioReport report = twoLineReport();
  report.result.failures.push_back({4, "expected open tel://1, got no URL opened"});
  report.result.virtualSeconds = 1.5;
  report.result.realSeconds = 0.25;
  report.indexPage = "../../index.html";
  report.recording = sim::ReportPicture{"recording.webp", 0, 0};
  report.lines[0].played = true;
  report.lines[0].events = {Event{Event::Kind::Log, 1, 0, {{"text", "TapdeckView added."}}}};
  report.lines[0].picture = sim::ReportPicture{"line-0001.png", 320, 568};
  report.lines[0].state = sim::ReportState{true, "{\n  \"time\": 0\n}"};
  // The second element has neither label nor traits. It still counts as visible and is listed as
  // "(no label)", without the small text that holds the traits of the first.
  report.lines[0].elements = std::vector<sim::ReportElement>{{"Marcus Webb", "button"}, {"", ""}};
  report.lines[1].played = true;
  report.lines[1].time = 1.5;
  // The note is JSON null, as for a tap with nothing to add: the item expected below ends right
  // after what was hit. The coordinates are shown as they are given, 162 without decimals and 42.5
  // with one, unlike the times, which get two.
  report.lines[1].events = {
      Event{Event::Kind::Tap, 3, 1.5, {{"x", 162}, {"y", 42.5}, {"hit", "ContactButton tag 2"}, {"note", nullptr}}},
      Event{Event::Kind::Open, 3, 1.5, {{"url", "tel://2"}}},
      Event{Event::Kind::Expect, 3, 1.5, {{"passed", true}, {"expected", "sliders.length == 1"}, {"got", "1"},
                                          {"message", "expected sliders.length == 1, got 1"}}},
  };
  report.lines[1].picture = report.lines[0].picture;  // the screen did not change
  report.lines[2].played = true;
  // An empty list is not the same as no list. Here it says that nothing is visible and the page
  // shows "nothing"; lines[1] leaves its elements unset, and its item has no such paragraph at
  // all.
  report.lines[2].elements = std::vector<sim::ReportElement>{};
  report.lines[2].events = {Event{Event::Kind::Expect, 4, 1.5, {{"passed", false}, {"expected", "open tel://1"},
                                                                {"got", "no URL opened"},
                                                                {"message", "expected open tel://1, got no URL opened"}}}};

  const std::string html = sim::ScenarioPage::write(report);
  // The summary, the failure linking to its line, the recording and the way back.
  EXPECT_NE(html.find("<h1>Scenario call</h1>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"status failed\">Failed</span>"), std::string::npos);
  // Seconds are rounded to two decimals, so 1.5 reads "1.50 s" and 0.25 reads "0.25 s". The last
  // fact counts played lines against those the scenario has: all three are marked as played, and
  // the comment is in neither number.
  for (const char* fact : {"<dd><code>checks/call.scenario</code></dd>", "<dd>iphone5</dd>", "<dd><code>/roots/sample</code></dd>",
                           "<dd>1.50 s</dd>", "<dd>0.25 s</dd>", "<dd>3 of 3</dd>"}) {
    EXPECT_NE(html.find(fact), std::string::npos) << fact;
  }
  // The link's target is the id that the line's item carries, so the failure's number has to be
  // the line's number in the file (4) and not its position in the list (2).
  EXPECT_NE(html.find("<a href=\"#line-4\">checks/call.scenario:4: expected open tel://1, got no URL opened</a>"),
            std::string::npos);
  EXPECT_NE(html.find("<img src=\"recording.webp\" alt=\"A recording of the whole run of call\">"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"../../index.html\">All scenarios</a>"), std::string::npos);

  // The comment line is not shown; the lines keep their numbers in the file.
  EXPECT_EQ(lineItem(html, 2), "");
  const std::string present = lineItem(html, 1);
  EXPECT_NE(present.find("<code>present</code>"), std::string::npos);
  EXPECT_NE(present.find("<span class=\"kind\">log</span> TapdeckView added."), std::string::npos);
  EXPECT_NE(present.find("<a class=\"picture\" href=\"line-0001.png\"><img src=\"line-0001.png\" "
                         "width=\"320\" height=\"568\" alt=\"The screen after line 1: present\" loading=\"lazy\"></a>"),
            std::string::npos);
  EXPECT_NE(present.find("<details data-time=\"0\"><summary>State after line 1</summary><pre "
                         "class=\"state\">{\n  &quot;time&quot;: 0\n}</pre></details>"),
            std::string::npos);
  // The visible elements beside the state; a line whose elements did not change lists none.
  EXPECT_NE(present.find("<p class=\"elements\"><span class=\"kind\">shown</span> <span class=\"element\">Marcus Webb "
                         "<small>button</small></span>, <span class=\"element\">(no label)</span></p>"),
            std::string::npos)
      << present;

  const std::string tap = lineItem(html, 3);
  // The quote right after "line" matters: it rules out "line failed" and "line not-played", so
  // this says that the line was played and went well.
  EXPECT_NE(tap.find("class=\"line\""), std::string::npos);
  EXPECT_NE(tap.find("<span class=\"time\">t = 1.50 s</span>"), std::string::npos);
  EXPECT_NE(tap.find("<span class=\"kind\">tap</span> 162 42.5 -&gt; ContactButton tag 2</li>"), std::string::npos);
  EXPECT_NE(tap.find("<span class=\"kind\">open</span> tel://2</li>"), std::string::npos);
  EXPECT_NE(tap.find("<li class=\"event expect pass\"><span class=\"kind\">pass</span> sliders.length == 1</li>"),
            std::string::npos);
  EXPECT_NE(tap.find("href=\"line-0001.png\""), std::string::npos);
  EXPECT_EQ(tap.find("<details>"), std::string::npos);  // no state kept for it
  EXPECT_EQ(tap.find("class=\"elements\""), std::string::npos);

  const std::string expectation = lineItem(html, 4);
  EXPECT_NE(expectation.find("class=\"line failed\""), std::string::npos);
  EXPECT_NE(expectation.find("<li class=\"event expect fail\"><span class=\"kind\">FAIL</span> expected open tel://1, "
                             "got no URL opened</li>"),
            std::string::npos);
  EXPECT_NE(expectation.find("<span class=\"kind\">shown</span> nothing</p>"), std::string::npos);
}

TEST(ScenarioPage, LinesAfterAStopAreNotPlayedAndTheStoppingLineSaysWhy) {
  sim::ScenarioReport report = twoLineReport();
  report.result.error = sim::ScenarioError{3, "no contact with tag 2 in the slider"};
  report.lines[0].played = true;
  report.lines[1].played = true;
  report.lines[1].error = report.result.error->message;

  const std::string html = sim::ScenarioPage::write(report);
  EXPECT_NE(html.find("<span class=\"status failed\">Error</span>"), std::string::npos);
  EXPECT_NE(html.find("<dd>2 of 3</dd>"), std::string::npos);
  // A played line before the host was made has no picture yet.
  EXPECT_NE(lineItem(html, 1).find("<p class=\"note\">No screen yet</p>"), std::string::npos);
  EXPECT_NE(lineItem(html, 3).find("class=\"line failed\""), std::string::npos);
  EXPECT_NE(lineItem(html, 3).find("<li class=\"event error\"><span class=\"kind\">error</span> no contact with tag 2 "
                                   "in the slider</li>"),
            std::string::npos);
  const std::string notPlayed = lineItem(html, 4);
  EXPECT_NE(notPlayed.find("class=\"line not-played\""), std::string::npos);
  EXPECT_NE(notPlayed.find("<span class=\"time\">not played</span>"), std::string::npos);
  EXPECT_EQ(notPlayed.find("No screen yet"), std::string::npos);
}

TEST(ReportPages, LinesAreCutIntoPagesOfAtMostSoMany) {
  struct Case {
    std::vector<int> numbers;
    std::size_t perPage;
    std::size_t pages;
    std::vector<std::pair<int, int>> lines;  // each page's first and last line number
  };
  // Pages are cut by how many lines are shown, not by their numbers. With 1, 2, 4, 7 and three a
  // page, the first page takes 1, 2 and 4, and 7 goes on a second one by itself. A scenario
  // without lines still gets one page, so that there is a place for the summary, and its first and
  // last line are then 0.
  const Case cases[] = {
      {{}, 3, 1, {{0, 0}}},
      {{1, 2, 4}, 3, 1, {{1, 4}}},
      {{1, 2, 4, 7}, 3, 2, {{1, 4}, {7, 7}}},
      {{2, 3, 5, 6, 8, 9}, 2, 3, {{2, 3}, {5, 6}, {8, 9}}},
  };
  for (const Case& c : cases) {
    sim::ReportPages pages(c.numbers, c.perPage);
    // Has to stop the test when it fails, since the loop uses the page's index in the case's own
    // list of lines.
    ASSERT_EQ(pages.count(), c.pages);
    for (std::size_t page = 0; page < pages.count(); ++page) {
      SCOPED_TRACE(page);
      EXPECT_EQ(pages.firstLine(page), c.lines[page].first);
      EXPECT_EQ(pages.lastLine(page), c.lines[page].second);
    }
  }
  // Pages count from 0 in the code and from 1 in their names, and the first is index.html so that
  // a link to the report opens it. Four digits are the least, not the most: page 12344 becomes
  // page-12345.html with nothing cut off.
  EXPECT_EQ(sim::ReportPages::fileName(0), "index.html");
  EXPECT_EQ(sim::ReportPages::fileName(1), "page-0002.html");
  EXPECT_EQ(sim::ReportPages::fileName(12344), "page-12345.html");
  sim::ReportPages pages({2, 3, 5, 6, 8, 9}, 2);
  EXPECT_EQ(pages.linkTo(5, 1), "#line-5");
  EXPECT_EQ(pages.linkTo(9, 0), "page-0003.html#line-9");
  EXPECT_EQ(pages.linkTo(2, 2), "index.html#line-2");
  // A line no page shows (a blank line, say) is looked for on the first page.
  EXPECT_EQ(pages.linkTo(4, 2), "index.html#line-4");
}

// Each state after the first is written as JSON Patch operations from the one before: applied to it,
// they give the new state, but for the time, which every line shows anyway.
TEST(StateChanges, ChangesTurnTheStateBeforeIntoTheNextButForTheTime) {
  // Each case starts from this state and moves to its own next one. It has a plain value, a list
  // with an item, a nested object and an empty list, so that the cases can change, add and remove
  // at different depths.
  const json first = {{"time", 1.5}, {"log", {"a"}}, {"container", {{"frame", {0, 100, 320, 348}}}}, {"sliders", json::array()}};
  struct Case {
    const char* name;
    json next;
    bool onlyTime;
  };
  const Case cases[] = {
      {"the time alone", {{"time", 2}, {"log", {"a"}}, {"container", {{"frame", {0, 100, 320, 348}}}}, {"sliders", json::array()}}, true},
      {"a value deep inside", {{"time", 2}, {"log", {"a"}}, {"container", {{"frame", {0, 90, 320, 348}}}}, {"sliders", json::array()}}, false},
      {"items added and a key gone", {{"time", 2}, {"log", {"a", "b", "c"}}, {"sliders", {{{"alpha", 1}}}}}, false},
      {"items removed and a key added", {{"time", 2}, {"log", json::array()}, {"container", nullptr}, {"sliders", json::array()}, {"opened", {"tel://1"}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new one for each case, because it remembers the state it was last moved to; the one before
    // would otherwise leak into the first call of changes.
    sim::StateChanges states;
    EXPECT_TRUE(states.empty());
    states.moveTo(first);
    EXPECT_EQ(json::parse(states.whole()), first);
    states.moveTo(c.next);
    EXPECT_EQ(json::parse(states.whole()), c.next);
    // Compares the last two states it was moved to, so it has to be read before the next move.
    const std::string changes = states.changes();
    EXPECT_EQ(changes.empty(), c.onlyTime) << changes;
    // No change is an empty string, not an empty JSON list, and parsing that would throw; an empty
    // patch stands in for it. The patch leaves the time alone, so the new time is put in by hand
    // before the two are compared.
    json patched = first.patch(changes.empty() ? json::array() : json::parse(changes));
    patched["time"] = c.next["time"];
    EXPECT_EQ(patched, c.next) << changes;
    EXPECT_EQ(changes.find("/time"), std::string::npos) << changes;
  }
  // A line that moved only the clock: the same state at the new time.
  sim::StateChanges states;
  states.moveTo(first);
  states.moveTo(cases[1].next);
  // The move before this one changed the container's frame (100 became 90), yet there are no
  // changes afterwards: moving the clock makes the current state the one to compare with. If it
  // did not, a line that only waited would show the changes of the line before it once more.
  states.moveClockTo(7.25);
  json expected = cases[1].next;
  expected["time"] = 7.25;
  EXPECT_EQ(json::parse(states.whole()), expected);
  EXPECT_EQ(states.changes(), "");
}

// A report of three pages of two lines: each page links to the one before and after it at the line
// where the keys go on, the first holds the summary (its failures linking into the other pages), the
// last the events of no line.
TEST(ScenarioPage, LongReportsGoOnOverPagesLinkedBothWays) {
  sim::ScenarioReport report;
  report.result.name = "long";
  report.result.file = "long.scenario";
  report.result.failures.push_back({9, "expected open tel://1, got no URL opened"});
  report.indexPage = "../../index.html";
  report.otherEvents = {Event{Event::Kind::Log, 0, 0, {{"text", "a line of no line"}}}};
  const sim::ReportPages pages({2, 3, 5, 6, 8, 9}, 2);

  // The items of the lines would go between the start and the end, which are written apart so that
  // a page need not be held whole. The last argument is how many lines were played. The report has
  // no lines of its own here, so the 6 they are counted against comes from the pages object.
  const std::string first = sim::ScenarioPage::pageStart(report, pages, 0, 6) + sim::ScenarioPage::pageEnd(report, pages, 0);
  EXPECT_NE(first.find("<h1>Scenario long</h1>"), std::string::npos);
  EXPECT_NE(first.find("<dd>6 of 6</dd>"), std::string::npos);
  EXPECT_NE(first.find("<a href=\"page-0003.html#line-9\">long.scenario:9: expected open"), std::string::npos);
  // Going forward, the keys land on the next page's first line (5); going back, on the previous
  // page's last (3 from the middle page, 6 from the last). Moving line by line thus skips and
  // repeats nothing where two pages meet.
  EXPECT_NE(first.find("<a href=\"page-0002.html\" rel=\"next\" data-line=\"line-5\">Next page: lines 5&ndash;6"),
            std::string::npos);
  EXPECT_EQ(first.find("rel=\"prev\""), std::string::npos);
  EXPECT_EQ(first.find("a line of no line"), std::string::npos);

  const std::string middle = sim::ScenarioPage::pageStart(report, pages, 1, 0) + sim::ScenarioPage::pageEnd(report, pages, 1);
  // The title has the lines' range so that the pages of one report can be told apart in tabs and
  // history. Only the first page goes without a link to the summary, as it holds it.
  EXPECT_NE(middle.find("<title>long, lines 5-6 - tapdeck-sim report</title>"), std::string::npos);
  EXPECT_NE(middle.find("<a href=\"../../index.html\">All scenarios</a> &middot; <a href=\"index.html\">The summary</a>"),
            std::string::npos);
  EXPECT_EQ(middle.find("<dl class=\"facts\">"), std::string::npos);
  EXPECT_NE(middle.find("<a href=\"index.html\" rel=\"prev\" data-line=\"line-3\">&larr; Previous page: lines 2&ndash;3"),
            std::string::npos);
  EXPECT_NE(middle.find("<span>Page 2 of 3: lines 5&ndash;6</span>"), std::string::npos);
  EXPECT_NE(middle.find("<a href=\"page-0003.html\" rel=\"next\" data-line=\"line-8\">"), std::string::npos);
  EXPECT_EQ(middle.find("a line of no line"), std::string::npos);

  const std::string last = sim::ScenarioPage::pageStart(report, pages, 2, 0) + sim::ScenarioPage::pageEnd(report, pages, 2);
  EXPECT_NE(last.find("<a href=\"page-0002.html\" rel=\"prev\" data-line=\"line-6\">"), std::string::npos);
  EXPECT_EQ(last.find("rel=\"next\""), std::string::npos);
  EXPECT_NE(last.find("a line of no line"), std::string::npos);
}

// The state after a line: whole where the page has none before it, then what changed; only the time
// having changed is said in words.
TEST(ScenarioPage, StatesAreWholeOnceAPageThenTheirChanges) {
  struct Case {
    sim::ReportState state;
    const char* shown;
  };
  // The flag says whether the text is a whole state or the changes from the one before. An empty
  // text with the flag off is what StateChanges gives when only the clock moved, so that case must
  // not end up as an empty block.
  const Case cases[] = {
      {{true, "{\"time\": 1}"}, "<pre class=\"state\">{&quot;time&quot;: 1}</pre>"},
      {{false, ""}, "<p>Only the time changed</p>"},
      {{false, "[\n{\"op\":\"remove\",\"path\":\"/log/0\"}\n]"},
       "<pre class=\"changes\">[\n{&quot;op&quot;:&quot;remove&quot;,&quot;path&quot;:&quot;/log/0&quot;}\n]</pre>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    sim::ReportLine line;
    line.number = 12;
    line.text = "wait 0.01";
    line.played = true;
    // As a double this sum is 0.30000000000000004 and not 0.3. Rounding it in data-time, as is
    // done for the time people read, would make it differ from the time in the state itself.
    line.time = 0.1 + 0.2;
    line.state = c.state;
    const std::string item = sim::ScenarioPage::lineItem(line);
    // The time as the state has it, to the last digit.
    EXPECT_NE(item.find("<details data-time=\"0.30000000000000004\"><summary>State after line 12</summary>"),
              std::string::npos);
    EXPECT_NE(item.find(c.shown), std::string::npos) << item;
  }
}

TEST(IndexPage, FailedScenariosComeFirstEachGroupInFileOrder) {
  struct Case {
    std::vector<std::pair<std::string, ScenarioResult::Status>> scenarios;  // in file order
    std::vector<std::string> shown;
  };
  using Status = ScenarioResult::Status;
  // Failed and Error are one group: an error at "a" and a failure at "b" keep their file order,
  // and neither kind goes before the other. In the third case b and d move ahead of a and c, with
  // each pair in the order it had.
  const Case cases[] = {
      {{}, {}},
      {{{"a", Status::Passed}, {"b", Status::Passed}}, {"a", "b"}},
      {{{"a", Status::Passed}, {"b", Status::Failed}, {"c", Status::Passed}, {"d", Status::Error}},
       {"b", "d", "a", "c"}},
      {{{"a", Status::Error}, {"b", Status::Failed}}, {"a", "b"}},
      // Those the runner left unplayed come last.
      {{{"a", Status::NotPlayed}, {"b", Status::Passed}, {"c", Status::Failed}, {"d", Status::NotPlayed}},
       {"c", "b", "a", "d"}},
  };
  for (const Case& c : cases) {
    std::vector<sim::IndexPage::Row> rows;
    for (const auto& [name, status] : c.scenarios) {
      sim::IndexPage::Row row;
      row.result.name = name;
      // A row has no status to set. It follows from what the result holds: failures, an error, a
      // reason for not being played, or none of these, which means passed.
      if (status == Status::Failed) row.result.failures.push_back({1, "failed"});
      if (status == Status::Error) row.result.error = sim::ScenarioError{1, "error"};
      if (status == Status::NotPlayed) row.result.notPlayed = "not played";
      rows.push_back(row);
    }
    std::vector<std::string> shown;
    // The order is given as pointers to the rows and not as copies, so rows must neither change
    // nor go away while they are used.
    for (const sim::IndexPage::Row* row : sim::IndexPage::ordered(rows)) shown.push_back(row->result.name);
    EXPECT_EQ(shown, c.shown);

    // The page shows them in that order.
    const std::string html = sim::IndexPage::write(rows);
    // Each search starts where the last name was found. A name that comes too early on the page is
    // then not found at all, so finding them one after another proves the order.
    std::size_t at = 0;
    for (const std::string& name : c.shown) {
      std::size_t found = html.find("<th scope=\"row\">" + name + "</th>", at);
      ASSERT_NE(found, std::string::npos) << name;
      at = found;
    }
  }
}

TEST(IndexPage, RowsLinkToThePagesTheirProcessesWrote) {
  std::vector<sim::IndexPage::Row> rows(3);
  rows[0].result.name = "call";
  rows[0].result.realSeconds = 1.234;
  rows[0].result.virtualSeconds = 2;
  rows[0].page = sim::IndexPage::pageFolder(0, "call") + "/index.html";
  rows[1].result.name = "landscape/<row>";
  rows[1].result.file = "checks/landscape/<row>.scenario";
  // A row has room for one message: the first failure is shown with its line, and the rest only as
  // a count, here "(and 1 more)".
  rows[1].result.failures = {{3, "expected a, got b"}, {4, "expected c, got d"}};
  rows[1].page = sim::IndexPage::pageFolder(1, rows[1].result.name) + "/index.html";
  rows[2].result.name = "crashed";
  rows[2].result.file = "checks/crashed.scenario";
  rows[2].result.error = sim::ScenarioError{0, "the scenario's process ended with signal 11"};

  const std::string html = sim::IndexPage::write(rows);
  // Failures and errors are added up as one number: the row with two failures and the one with an
  // error make 2 failed. Scenarios are counted, not their failures.
  EXPECT_NE(html.find("<span class=\"status failed\">1 passed, 2 failed</span>"), std::string::npos);
  EXPECT_NE(html.find("<th scope=\"row\"><a href=\"scenarios/001-call/index.html\">call</a></th><td><span "
                      "class=\"status passed\">Passed</span></td><td class=\"seconds\">1.23 s</td><td "
                      "class=\"seconds\">2.00 s</td><td class=\"message\"></td>"),
            std::string::npos);
  // The name appears in two forms: escaped where it is read, and in the folder with a dash for the
  // slash and for each angle bracket, so the link needs no escaping.
  EXPECT_NE(html.find("<a href=\"scenarios/002-landscape--row-/index.html\">landscape/&lt;row&gt;</a>"), std::string::npos);
  EXPECT_NE(html.find("checks/landscape/&lt;row&gt;.scenario:3: expected a, got b (and 1 more)"), std::string::npos);
  // A process that left no page: its row names it without a link.
  EXPECT_NE(html.find("<th scope=\"row\">crashed</th>"), std::string::npos);
  EXPECT_NE(html.find("checks/crashed.scenario: the scenario&#39;s process ended with signal 11"), std::string::npos);
}

// The index says what ran, escaped as everything else, and each row says its status for the filter,
// whose form shows only when its script runs.
TEST(IndexPage, SaysWhatRanAndMarksEachRowForTheFilter) {
  std::vector<sim::IndexPage::Row> rows(3);
  rows[0].result.name = "call";
  rows[1].result.name = "wrong";
  rows[1].result.failures = {{3, "expected a, got b"}};
  rows[2].result.name = "later";
  rows[2].result.notPlayed = "not played: 1 scenario failed before it could start (--max-failures 1)";
  const sim::IndexPage::Facts facts{{"Paths", "checks"}, {"Command line", "tapdeck-sim test checks --grep '<a>'"}};

  const std::string html = sim::IndexPage::write(rows, facts);
  EXPECT_NE(html.find("<title>1 passed, 1 failed, 1 not played - tapdeck-sim report</title>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"status failed\">1 passed, 1 failed, 1 not played</span>"), std::string::npos);
  EXPECT_NE(html.find("<dl class=\"facts run\" aria-label=\"What ran\">\n<dt>Paths</dt><dd>checks</dd>\n"
                      "<dt>Command line</dt><dd>tapdeck-sim test checks --grep &#39;&lt;a&gt;&#39;</dd>\n</dl>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<tr class=\"failed\" data-status=\"failed\"><th scope=\"row\">wrong</th>"), std::string::npos);
  EXPECT_NE(html.find("<tr class=\"passed\" data-status=\"passed\"><th scope=\"row\">call</th>"), std::string::npos);
  EXPECT_NE(html.find("<tr class=\"not-played\" data-status=\"not-played\"><th scope=\"row\">later</th>"
                      "<td><span class=\"status not-played\">Not played</span>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"message\">not played: 1 scenario failed before it could start (--max-failures 1)</td>"),
            std::string::npos);
  // The form is written hidden and the script takes that away, so a browser without scripts does
  // not show a filter that would do nothing.
  EXPECT_NE(html.find("<form class=\"filter\" role=\"search\" hidden>"), std::string::npos);
  EXPECT_NE(html.find("form.hidden = false;"), std::string::npos);

  // Without facts (a page of the tests, of old), no list of them.
  EXPECT_EQ(sim::IndexPage::write(rows).find("What ran"), std::string::npos);
}

TEST(IndexPage, PageFoldersAreNumberedAndPlain) {
  struct Case {
    std::size_t index;
    const char* name;
    const char* folder;
  };
  // The number is the index plus one, with at least three digits. Each character that is not kept
  // becomes one dash and runs are not joined: the space, ampersand, space and quote after "words"
  // give four. Names that differ only in such characters come out alike, and the number is what
  // keeps their folders apart.
  const Case cases[] = {
      {0, "call", "scenarios/001-call"},
      {2, "landscape/row", "scenarios/003-landscape-row"},
      {9, "two words & \"quotes\"", "scenarios/010-two-words----quotes-"},
      // Letters of any script stay.
      {41, "Zoë.v2_x", "scenarios/042-Zoë.v2_x"},
      {42, "Ελληνικά/σενάριο", "scenarios/043-Ελληνικά-σενάριο"},
      {1233, "many", "scenarios/1234-many"},
  };
  for (const Case& c : cases) EXPECT_EQ(sim::IndexPage::pageFolder(c.index, c.name), c.folder) << c.name;
}
