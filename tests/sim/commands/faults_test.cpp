// Faults a user met with the simulator's commands, each as the user meets it: files in a folder, the
// program run on them, its status and what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sim/helpers/sim_files.h"
#include "tools/sim/check/SnapshotCheck.h"
#include "tools/sim/scenario/ScenarioParser.h"

namespace {

// The status stays -1 when the program could not be started. No case expects -1, so that can never
// pass for a result.
struct SimOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs tapdeck-sim with the arguments (a shell's words; FOLDER stands for the case's folder) in the
// folder.
SimOutcome runSim(const fs::path& folder, std::string arguments) {
  for (std::size_t at = arguments.find("FOLDER"); at != std::string::npos; at = arguments.find("FOLDER")) {
    arguments.replace(at, 6, folder.string());
  }
  // The cd makes relative paths in the arguments, such as out or j.xml, land in the case's folder.
  // The arguments go in unquoted so that the shell splits them, and '' reaches the program as an
  // empty word. Standard error goes to a file because the pipe carries standard output only.
  std::string command = "cd '" + folder.string() + "' && " TAPDECK_SIM_EXECUTABLE " " + arguments +
                        " --root " TAPDECK_SAMPLE_DEVICE " 2>'" + (folder / "stderr.txt").string() + "'";
  SimOutcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  // The count from fread is passed to append, so a last block that fills only part of the buffer
  // adds just its own bytes.
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.out.append(buffer, n);
  // The pipe has been read to its end before this. Closing it waits for the command to finish and
  // gives its wait status, which is not yet the exit code.
  int status = pclose(pipe);
  // A normal exit gives its own code. A death by signal becomes 128 plus the signal's number, so
  // signal 11 gives 139, as a shell would report it, and cannot be mistaken for the 0, 1 or 2 that
  // the cases expect.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read only after pclose, when the program has ended and the file is complete.
  outcome.err = readText(folder / "stderr.txt");
  return outcome;
}

// The smallest scenario that shows the row and waits for it to settle. Many cases use it where
// only the files, folders or options around a scenario matter.
constexpr const char* kRow = "present\nwait idle\n";
// A snapshot of the row and of the fanned-out row, both into one reference.
constexpr const char* kSharedRow = "present\nwait idle\nexpect snapshot shared.png\n";
constexpr const char* kSharedFan = "present\nwait idle\ntap contact 2\nwait idle\nexpect snapshot shared.png\n";
// Marcus's options fanned out in portrait, then the device turned to landscape.
constexpr const char* kTurnedWithOptions = "present\nwait idle\ntap \"Marcus Webb\"\nwait idle\norientation 3\nwait idle\n";

}  // namespace

// Each row is a whole run of the program: the files are made in a new folder, the command is run
// there, and then the status and both outputs are checked. A new fault usually needs only a new
// row, as the loop below the table treats all rows alike but for one extra check on the JUnit
// file.
TEST(Faults, OutputsAndInputsAsAUserMeetsThem) {
  struct Case {
    // Shown with each failure of the row, since the rows have no other name.
    const char* what;
    // A text that begins with "LINK " makes a symbolic link to the rest of the text instead of a
    // file. The map keeps its entries sorted by path, so files are made in that order and not in
    // the order written.
    std::map<std::string, std::string> files;  // relative path: text ("DIR" makes a folder)
    const char* arguments;
    // In these rows 0 means that the run passed, 1 that an expectation or one of the scenarios
    // failed, and 2 that an argument, a line or an output was refused or could not be carried out.
    // A label that does not show in time gives 1, while a tap on a label nobody shows gives 2.
    int status;
    // The texts are looked for one by one anywhere in the output, so their order in the list is
    // not checked. Where order matters, one text spans the lines, as in "speak: Home screen,
    // button\nexpect: ok focus".
    std::vector<std::string> inOut;  // each found in standard output
    // An empty list checks nothing: it does not say that standard error was empty.
    std::vector<std::string> inErr;  // each found in standard error
    // Set it where the refusal has to come before the first line is played. Left out, it makes no
    // claim about the output.
    bool nothingPlayed = false;      // standard output stays empty
  };
  const Case cases[] = {
      {"two scenarios updating one reference picture with different pictures are refused once played",
       {{"s/a.scenario", kSharedRow}, {"s/b.scenario", kSharedFan}},
       "test s -j 2 --update-snapshots --out out",
       2,
       {"ok a (", "ok b ("},
       {"a.scenario:3 and ", "b.scenario:5 would write different pictures to ", "shared.png (8.33 % of pixels different)"}},
      {"a snapshot and a reference of one path are refused before anything plays",
       {{"s/a.scenario", "present\nsnapshot ../../s/x.png\n"}, {"s/b.scenario", "present\nexpect snapshot x.png\n"}},
       "test s -j 2 --update-snapshots --out out",
       2,
       {},
       {"a.scenario:2 and ", "b.scenario:2 both write ", "x.png"},
       true},
      {"a name as long as a file system takes, played on a matrix with a report and recordings, passes",
       {{"long/" + std::string(235, 'n') + ".scenario", kRow}},
       "test long --devices iphone4 --orientations landscape -j 1 --out out --report r --record-dir rec",
       0,
       {" [iphone4 landscape] (", "1 passed, 0 failed"},
       {}},
      {"two files of one name are told apart by their folders",
       {{"a/x.scenario", kRow}, {"b/x.scenario", kRow}},
       "test a/x.scenario b/x.scenario -j 1 --out out --junit j.xml",
       0,
       {"ok a/x (", "ok b/x (", "2 passed, 0 failed"},
       {}},
      {"a report folder holding a folder of a picture's name is refused before the run",
       {{"r/line-0002.png/DIR", ""}, {"s.scenario", kRow}},
       "run s.scenario --report r",
       2,
       {},
       {"line-0002.png in it is not a file"},
       true},
      {"a JUnit file under a file: not a folder",
       {{"plain", "a file"}, {"s.scenario", kRow}},
       "test s.scenario --junit plain/j.xml",
       2,
       {},
       {"plain is not a folder"},
       true},
      {"a JUnit file where nothing can be written is refused before the run",
       {{"s.scenario", kRow}},
       "test s.scenario --junit /proc/x.xml",
       2,
       {},
       {"cannot write /proc/x.xml"},
       true},
      {"an empty report path is refused", {{"s.scenario", kRow}}, "run s.scenario --report ''", 2, {}, {"--report"}, true},
      {"a recording of a run that draws nothing keeps its status",
       {{"empty.scenario", "set contactSize 80\n"}},
       "run empty.scenario --record e.webp",
       0,
       {},
       {"no recording written to e.webp: nothing was drawn to record"}},
      {"a scenario that passes passes with recordings asked for",
       {{"c.scenario", "set contactSize 80\n"}},
       "test c.scenario --record-dir rd",
       0,
       {"ok c (", "warning: no recording written", "1 passed, 0 failed"},
       {}},
      {"a scenario that draws nothing passes with a report and recordings asked for",
       {{"empty.scenario", "set contactSize 80\n"}},
       "test empty.scenario --report r --record-dir recs",
       0,
       {"ok empty (", "warning: no recording written to recs/empty.webp: nothing was drawn", "1 passed, 0 failed"},
       {}},
      {"a run that draws nothing writes its report beside no recording",
       {{"empty.scenario", "set contactSize 80\n"}},
       "run empty.scenario --record a.webp --report r",
       0,
       {"report: ", "/r/index.html\n"},
       {"no recording written to a.webp: nothing was drawn"}},
      {"the same file by two spellings plays once",
       {{"p.scenario", "present\nsnapshot p.png\n"}},
       "test p.scenario ./p.scenario -j 2 --out out",
       0,
       {"ok p (", "1 passed, 0 failed"},
       {}},
      {"a file also found in a folder given plays once",
       {{"s/p.scenario", "present\nsnapshot p.png\n"}, {"s/q.scenario", kRow}},
       "test s/p.scenario s -j 2 --out out",
       0,
       {"ok p (", "ok q (", "2 passed, 0 failed"},
       {}},
      {"a file and a link to it play once, in a folder or through a link to the folder",
       {{"s/p.scenario", "present\nsnapshot p.png\n"}, {"s/q.scenario", "LINK p.scenario"}, {"t", "LINK s"}},
       "test s t -j 2 --out out",
       0,
       {"ok p (", "1 passed, 0 failed"},
       {}},
      {"a wait longer than the virtual clock holds is refused",
       {{"s.scenario", "present\nwait 1e300\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:2: wait: S must be at most 9007199254.740992 (all the virtual clock holds)"},
       true},
      {"a wait until with a limit longer than the virtual clock holds is refused",
       {{"s.scenario", "present\nwait until visible \"Nobody\" within 9007199255\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:2: wait until: S must be at most 9007199254.740992"},
       true},
      {"a wait that would take the virtual clock past its end is refused",
       {{"s.scenario", "wait 9007199254\nwait 1\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:2: wait: the virtual clock cannot go 1 s past 9007199254 s (it ends at 9007199254.740992 s)"}},
      {"a wait until whose limit lies past the virtual clock's end is refused",
       {{"s.scenario", "wait 9007199254\nwait until visible \"Nobody\" within 1\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:2: wait until: the virtual clock cannot go 1 s past 9007199254 s"}},
      {"focus first as the first line starts the host",
       {{"s.scenario", "focus first\n"}},
       "run s.scenario",
       0,
       {"speak: "},
       {}},
      {"expect visible as the first line starts the host",
       {{"s.scenario", "expect visible \"Home screen\"\n"}},
       "run s.scenario",
       0,
       {"expect: ok visible \"Home screen\""},
       {}},
      {"wait until as the first line starts the host",
       {{"s.scenario", "wait until visible \"Home screen\" within 0.1\n"}},
       "run s.scenario",
       0,
       {"expect: ok visible \"Home screen\" within 0.1 s"},
       {}},
      {"tree as the first line starts the host",
       {{"s.scenario", "tree\n"}},
       "run s.scenario",
       0,
       {"label \"Home screen\""},
       {}},
      {"a dismissal in landscape after a turn while open moves the container up until the device turns again",
       {{"s.scenario", "present\nwait idle\norientation 3\nexpect container.frame[1] == 34\ndismiss\nwait idle\n"
                       "expect container.frame[1] == -32\npresent\nwait idle\nexpect container.frame[1] == 34\n"
                       "dismiss\nwait idle\norientation 1\norientation 3\npresent\nwait idle\n"
                       "expect container.frame[1] == 100\n"}},
       "run s.scenario",
       0,
       {"expect: ok container.frame[1] == 100"},
       {}},
      {"a bad line stops the scenario before anything plays",
       {{"s.scenario", "present\nwait 1\nsnapshot a.png\njump\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:4: unknown command 'jump'"},
       true},
      {"a line of CR endings is many lines",
       {{"s.scenario", "present\rwait 1\rexpect sliders[0].subviews.length == 12\r"}},
       "run s.scenario",
       0,
       {"expect: ok"},
       {}},
      {"a word is echoed as typed",
       {{"s.scenario", "tap 'x' Ω\n"}},
       "run s.scenario",
       2,
       {},
       {"X must be a number, not ''x''"}},
      {"a dangling link in a folder is that scenario's error; the others run",
       {{"s/good.scenario", kRow}, {"s/gone.scenario", "LINK nowhere.scenario"}},
       "test s -j 1 --out out",
       1,
       {"FAIL gone: ", "cannot read the scenario", "ok good (", "1 passed, 1 failed"},
       {}},
      {"a name typed decomposed finds the name stored composed",
       {{"s.scenario", "present\nwait idle\ntap contact \"Zoe\xCC\x88\"\nwait idle\nexpect sliders[0].contact_parent == 1\n"}},
       "run s.scenario",
       0,
       {"-> ContactButton tag 1"},
       {}},
      {"the warnings of a scenario's contacts line are shown under it and in JUnit",
       {{"s/url.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Okafor\r\nN:Okafor;Ada;;;\r\nTEL:5550100\r\n"
                      "PHOTO;VALUE=uri:http://example.net/ada.jpg\r\nEND:VCARD\r\n"},
        {"s/c.scenario", "contacts url.vcf\npresent\nwait idle\n"}},
       "test s -j 1 --out out --junit j.xml",
       0,
       {"ok c (", "warning: ", "the photo is given by URL"},
       {}},
      {"a tap on a label nobody shows names the labels shown",
       {{"s.scenario", "present\nwait idle\ntap \"Nobody\"\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:3: no visible element labelled \"Nobody\" (visible: \"Élodie Durand\", \"Zoë Ångström\""}},
      {"a label that does not show in time fails the wait, naming what shows",
       {{"s.scenario", "present\nwait until visible \"Call Marcus Webb\" within 0.5\n"}},
       "run s.scenario",
       1,
       {"expect: FAIL"},
       {"s.scenario:2: expected visible \"Call Marcus Webb\" within 0.5 s, got not visible (visible: "}},
      {"activate with nothing focused",
       {{"s.scenario", "present\nactivate\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:2: activate: nothing is focused (focus first)"}},
      {"the cursor stays past the last element and says nothing",
       {{"s.scenario", "present\nwait idle\nfocus last\nfocus next\nexpect focus \"Home screen\"\n"}},
       "run s.scenario",
       0,
       {"speak: Home screen, button\nexpect: ok focus"},
       {}},
      {"--orientation holds from the first host on, through a device line, until an orientation line",
       {{"s.scenario", "device iphone4\npresent\nexpect orientation == 3\norientation portrait\nexpect orientation == 1\n"}},
       "run s.scenario --orientation landscape",
       0,
       {"expect: ok orientation == 3\n", "expect: ok orientation == 1\n"},
       {}},
      // Turned after the row was built, the row keeps its portrait width: what lies past it is cut off.
      {"an avatar past the edge of a scroll view is not visible, so not tapped",
       {{"s.scenario", kTurnedWithOptions + std::string("tap \"Priya Raman\"\n")}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:7: no visible element labelled \"Priya Raman\""}},
      {"an element another view covers is not touched: the tap fails as an expectation",
       {{"s.scenario", kTurnedWithOptions + std::string("focus first\nfocus next\nfocus next\nfocus next\nfocus next\n"
                                                        "expect focus \"Home screen\"\nactivate\n")}},
       "run s.scenario",
       1,
       {"expect: FAIL \"Home screen\" is covered at 284 99 by TapdeckView\n"},
       {"s.scenario:13: \"Home screen\" is covered at 284 99 by TapdeckView"}},
      {"an element that moves is touched where it shows, with the note of what the touch met",
       {{"s.scenario", "present\nwait idle\ntap \"Marcus Webb\"\nwait 0.1\ntap \"Message Marcus Webb\"\n"}},
       "run s.scenario",
       0,
       {"tap: 120.276 49.725 -> TapdeckView tag 0 (UIButton tag 0 is moving until t=1.00)\n"},
       {}},
      {"a label two visible elements share: the message says how to pick one",
       {{"s.scenario", "orientation 3\npresent\nwait idle\ntap \"Mail\"\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:4: 2 visible elements labelled \"Mail\" (frames 404.56 108 193.12 114, 476.12 242 50 50); "
        "use tap \"Mail\" 1 or tap \"Mail\" 2\n"}},
      {"tap \"LABEL\" N picks the Nth in reading order",
       {{"s.scenario", "orientation 3\npresent\nwait idle\ntap \"Mail\" 2\ntap \"Mail\" 1\n"}},
       "run s.scenario",
       0,
       {"tap: 501.12 267 -> UIView tag 1\ntap: 486.28 165 -> UIView tag 0\n"},
       {}},
      {"tap \"LABEL\" N past the last one so labelled",
       {{"s.scenario", "orientation 3\npresent\nwait idle\ntap \"Mail\" 3\n"}},
       "run s.scenario",
       2,
       {},
       {"s.scenario:4: tap \"Mail\" 3: only 2 visible elements labelled \"Mail\" (frames 404.56 108 193.12 114, "}},
      {"the tree prints at most three decimals, the state the exact values",
       {{"s.scenario", "orientation 3\npresent\nwait idle\ntree\nstate\n"}},
       "run s.scenario",
       0,
       {"SBAppSliderItemScrollView tag 2 frame 621.68 108 193.12 114 alpha 1 label \"Safari\" traits button\n",
        "[621.6800000000001,108.0,193.12,114.0]"},
       {}},
      {"the view tree as lines",
       {{"s.scenario", "present\nwait idle\ntree\n"}},
       "run s.scenario",
       0,
       {"tree: UIWindow tag 0 frame 0 0 320 568 alpha 1\n", "label \"Marcus Webb\" traits button"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew inside the loop, so no row sees files or outputs of another. It has to outlive the
    // run and the look at j.xml below.
    TempFolder folder;
    for (const auto& [path, text] : c.files) {
      fs::path file = folder.path() / path;
      if (file.filename() == "DIR") {
        // Only the parent is made, and the name DIR itself never exists: "r/line-0002.png/DIR"
        // leaves an empty folder called line-0002.png. The row's text is ignored.
        fs::create_directories(file.parent_path());
      } else if (text.rfind("LINK ", 0) == 0) {
        // Making a link does not make the folder it lies in, so that has to come first.
        fs::create_directories(file.parent_path());
        // Cutting 5 characters removes "LINK ". The target is stored as written and is resolved
        // from the link's own folder, so "p.scenario" in s/q.scenario means s/p.scenario. It need
        // not exist, which is how the dangling link is made.
        fs::create_symlink(text.substr(5), file);
      } else {
        // No folder is made here, so writeText has to create those of a path such as s/a.scenario.
        writeText(file, text);
      }
    }
    SimOutcome outcome = runSim(folder.path(), c.arguments);
    // An EXPECT, not an ASSERT, so that one failing row does not hide the rows after it. Both
    // outputs are printed because either may hold the reason.
    EXPECT_EQ(outcome.status, c.status) << outcome.out << outcome.err;
    for (const std::string& text : c.inOut) EXPECT_NE(outcome.out.find(text), std::string::npos) << text << "\n" << outcome.out;
    for (const std::string& text : c.inErr) EXPECT_NE(outcome.err.find(text), std::string::npos) << text << "\n" << outcome.err;
    if (c.nothingPlayed) {
      EXPECT_EQ(outcome.out, "");
    }
    // The table has no field for what an output file should hold, so the one row that needs it is
    // recognised by its contact file. If that file is renamed in the table, this check is silently
    // skipped.
    if (c.files.count("s/url.vcf")) {
      EXPECT_NE(readText(folder.path() / "j.xml").find("<system-err>"), std::string::npos);
    }
  }
}

// A share of differing pixels printed as 0.01 % beside a most of 0.01 % would not say why it failed.
TEST(Faults, APictureCheckShowsTheDigitsThatMakeItFail) {
  TempFolder folder;
  // 100 / 9999 is 0.010001 to six decimals, just above the limit of 0.01. A 100 by 100 picture
  // would give exactly 0.01 and show nothing about the digits.
  const int width = 99, height = 101;  // 9999 pixels: one is 0.010001 %
  cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(reference);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The all-white picture is saved as the reference before the pixel changes. Written after that,
  // both pictures would be equal and the check would pass.
  cairo_surface_write_to_png(reference, (folder.path() / "ref.png").c_str());
  // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
  // so that it does not work from an outdated copy.
  cairo_surface_flush(reference);
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(reference));
  // Opaque black on white moves each colour channel by 255, so this pixel differs under any
  // sensible tolerance.
  pixels[0] = 0xff000000;
  cairo_surface_mark_dirty(reference);
  sim::check::SnapshotCheck::Request request{"ref.png", folder.path() / "ref.png", folder.path() / "a.png",
                                             folder.path() / "d.png", 0.01, false};
  // The surface, now with its black pixel, is the picture being checked, and ref.png on disk is
  // what it is held against.
  auto outcome = sim::check::SnapshotCheck::run(reference, request);
  // Released before the assertion below, which would leave the function on failure and skip a
  // later release.
  cairo_surface_destroy(reference);
  // An error means that the check could not be made, which is not the same as a picture that
  // differs. The result is only worth reading without one.
  ASSERT_FALSE(outcome.error) << *outcome.error;
  EXPECT_FALSE(outcome.result.passed);
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins and leaves what follows open. Rounded to two decimals the share would read 0.01 %, the
  // same as the limit.
  EXPECT_EQ(outcome.result.got.rfind("0.010001 % different (1 of 9999 pixels)", 0), 0u) << outcome.result.got;
}
