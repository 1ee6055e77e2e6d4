// Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/, made by our own writers.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addressbook/AddressBookBuilder.h"
#include "support/MachOFixture.h"
#include "foundation/DevicePaths.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "ui/Image.h"
#include "ui/ImageEncoding.h"
#include "tools/sim/report/ReportSummary.h"
#include "tools/sim/runner/JUnitWriter.h"

namespace fs = std::filesystem;
using foundation::Value;

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "make_seeds: %s\n", message.c_str());
  std::exit(1);
}

// Creates a missing folder and overwrites a seed of the same name. The stream is closed before it
// is tested because closing writes out the buffered bytes: a full disk may show only then, and a
// test straight after write could miss it.
void writeSeed(const fs::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) fail("cannot write " + (folder / name).string());
}

// A file that cannot be opened gives an empty vector and no error, the same result as an empty
// file.
std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  fs::path corpus = argv[1];

  // contactcolor is an integer and labelColor a string of digits, so the seeds hold a number in
  // both forms beside the reals and the boolean.
  auto settings = Value::dictionary({{"isActive", Value::boolean(true)},
                                     {"contactSize", Value::real(80.6)},
                                     {"contactcolor", Value::integer(23)},
                                     {"labelColor", Value::string("2")},
                                     {"labelSize", Value::integer(12)},
                                     {"contactAlpha", Value::real(0.7)}});
  // The same dictionary goes out in both formats, so mutation starts from well-formed XML and from
  // well-formed binary.
  writeSeed(corpus / "fuzz_settings", "settings.xml", foundation::writePropertyList(*settings, foundation::PlistFormat::Xml));
  writeSeed(corpus / "fuzz_settings", "settings.bin",
            foundation::writePropertyList(*settings, foundation::PlistFormat::Binary));

  foundation::Array entries;
  for (int i = 0; i < 4; ++i) {
    // The entry types are the integers 0, 1 and 3, with the string "2" in between at i == 2.
    entries.push_back(Value::dictionary({{"Value", Value::string("+1 (555) 010-019" + std::to_string(i))},
                                         {"EntryType", i == 2 ? Value::string("2") : Value::integer(i)},
                                         {"ABUid", Value::integer(i + 1)}}));
  }
  // A bare string among the dictionaries gives the corpus a list with an entry of another kind.
  entries.push_back(Value::string("not a favourite"));
  auto favourites = Value::array(entries);
  writeSeed(corpus / "fuzz_favourites", "favourites.bin",
            foundation::writePropertyList(*favourites, foundation::PlistFormat::Binary));
  writeSeed(corpus / "fuzz_favourites", "favourites.xml",
            foundation::writePropertyList(*favourites, foundation::PlistFormat::Xml));

  std::vector<std::uint32_t> pixels(8 * 8, 0x80402010u);
  auto image = ui::Image::fromPixels(8, 8, pixels, "seed");
  // The PNG serves twice: as a seed of its own here and as Ann's thumbnail in the address book
  // further down.
  auto png = ui::encodePng(*image);
  auto jpeg = ui::encodeJpeg(*image, 80);
  writeSeed(corpus / "fuzz_image", "image.png", png);
  writeSeed(corpus / "fuzz_image", "image.jpg", jpeg);

  for (const char* folder : {"tests/vcard/data", "tests/contacts/data"}) {
    // The source folder is compiled in, so the working directory does not matter for reading. Both
    // folders feed one corpus folder under the bare file name, so a name used in both would leave
    // a single seed.
    for (const auto& entry : fs::directory_iterator(fs::path(TAPDECK_SOURCE_DIR) / folder)) {
      // The comparison is exact: ann.vcf is taken, ann.VCF is passed over.
      if (entry.path().extension() == ".vcf") {
        writeSeed(corpus / "fuzz_vcard", entry.path().filename().string(), readAll(entry.path()));
      }
    }
  }
  // Every line ending in one file, with blank lines and a fold after CR CR LF.
  writeSeed(corpus / "fuzz_vcard", "line-endings-mixed.vcf",
            bytesOf("BEGIN:VCARD\r\nVERSION:3.0\nFN:Ann\r\r\n Berg\r\r\n\r\r\nTEL:1\r\rEMAIL:ann@example.com\n"
                    "END:VCARD\r\r\n\r\nBEGIN:VCARD\rFN:\"Berg, Ann\"\rTEL:2\rEND:VCARD\r"));

  // Mach-O files for the signer: unsigned, and with a placeholder signature at the end.
  codesign_test::MachOFixture macho;
  // These bytes have to be taken before the two fields below change, since one fixture object
  // makes both seeds.
  writeSeed(corpus / "fuzz_codesign", "unsigned.dylib", macho.bytes());
  macho.signatureSize = 0x40;
  macho.linkeditSize = 0x1000;
  writeSeed(corpus / "fuzz_codesign", "signed.dylib", macho.bytes());

  // The address-book target splits its input at the position held in its first two bytes.
  addressbook::AddressBookBuilder book;
  auto ann = book.addPerson("Ann", "Berg");
  book.addEmail(ann, "_$!<Home>!$_", "ann@example.com");
  // An address without a label here, and a person without a first name below, put absent values
  // into the databases.
  book.addEmail(ann, std::nullopt, "unlabelled@example.com");
  book.setThumbnail(ann, png);
  book.addPerson(std::nullopt, "Lund");
  fs::path scratch = fs::temp_directory_path() / "tapdeck-fuzz-seeds";
  // Clears what an interrupted run may have left, so that no old file is read back as part of this
  // book.
  fs::remove_all(scratch);
  if (!book.write(scratch)) fail("cannot write an address book under " + scratch.string());
  // Both databases have to be in memory before the scratch folder is removed.
  auto people = readAll(foundation::pathInRoot(scratch, foundation::kPeopleDatabasePath));
  auto images = readAll(foundation::pathInRoot(scratch, foundation::kImagesDatabasePath));
  fs::remove_all(scratch);
  // The split position is the people database's size, high byte first: 8192 bytes give 0x20 and
  // 0x00, which the target joins to 8192 again. It takes that modulo the input size less one,
  // which is the two databases' sizes plus one, so the position comes through unchanged. Two bytes
  // carry sizes up to 65535.
  std::vector<std::uint8_t> both = {static_cast<std::uint8_t>(people.size() >> 8),
                                    static_cast<std::uint8_t>(people.size() & 0xFF)};
  both.insert(both.end(), people.begin(), people.end());
  both.insert(both.end(), images.begin(), images.end());
  writeSeed(corpus / "fuzz_addressbook", "book.bin", both);

  // The commands take arguments of different shapes: none, words, integers, reals, a quoted
  // string, and a trailing # remark.
  writeSeed(corpus / "fuzz_scenario", "tour.txt",
            bytesOf("device iphone5\nstart\npresent\nwait 1\ntap contact 2\nwait 0.6\ntap option 1\n"
                    "tap contact 2 # fold back\nscroll 120\nset contactSize 80.6\nset labelColor \"2\"\n"
                    "unset isActive\nsettings garbage\nsettings none\ndrag-card 14\nscroll-cards 30\n"
                    "orientation landscape\nnew-root\ntap 10 20\nstate\ndismiss cell-first\nsnapshot a.png\n"));
  // The expectations use a negative index, nested indexes, the operators ~=, >=, != and ==, and a
  // quoted name with a letter outside ASCII.
  writeSeed(corpus / "fuzz_scenario", "expectations.txt",
            bytesOf("present\nwait idle\ntap contact \"Ana Lucía\"\ntap option call\nexpect open tel://5550142\n"
                    "expect no-open\nexpect log \"[-] Tapdeck : TapdeckView added.\"\n"
                    "expect sliders[-1].subviews[2].center[0] ~= 32.5\nexpect log.length >= 1\n"
                    "expect container.frame[1] != null\nexpect device.name == \"iphone5\"\n"
                    "expect snapshot pictures/row.png 0.5\n"));
  // The failures come in three shapes: a bare string, an object with all four fields and an object
  // with only the scenario. The second run has an empty failure list.
  writeSeed(corpus / "fuzz_last_run", "record.json",
            bytesOf("{\"runs\": [{\"paths\": [\"/suite\", \"/other/x.scenario\"], \"failed\": [\"old-name\", "
                    "{\"scenario\": \"row\", \"device\": \"ipad\", \"orientation\": \"landscape\", "
                    "\"shard\": \"2/4\"}, {\"scenario\": \"a\"}]}, {\"paths\": [\"rel/../s/\"], \"failed\": []}]}\n"));

  // A shard of a run on two devices: one scenario passed with a warning, one failed.
  sim::RunIdentity run;
  // One identity goes into both seeds, as properties of the JUnit file and as the run of the
  // report, so the two describe the same shard, 2 of 3. It has to be complete before either is
  // written.
  run.paths = {"suite", "more/one.scenario"};
  run.shard = 2;
  run.shards = 3;
  run.devices = {"iphone4", "ipad"};
  run.grep = {"call"};
  const std::vector<sim::ScenarioResult> results{
      {"call [ipad]", "suite/call.scenario", {}, std::nullopt, 1, 0.25, {"the vCard file has no names"}},
      {"wrong [ipad]", "suite/wrong.scenario", {{4, "expected open tel://1, got no URL opened"}}, std::nullopt, 1,
       0.5, {}}};
  writeSeed(corpus / "fuzz_merge_inputs", "junit.xml",
            bytesOf(sim::JUnitWriter::write(results, "tapdeck-sim", {"", run.properties()})));
  sim::ReportSummary::Summary summary{5, {}, run, std::nullopt};
  // The first entry has a page path and the second has none, so the report is written with the
  // optional value both present and absent.
  summary.entries.push_back({1, results[0], std::string("scenarios/001-call--ipad-/index.html")});
  summary.entries.push_back({3, results[1], std::nullopt});
  writeSeed(corpus / "fuzz_merge_inputs", "report.json", bytesOf(sim::ReportSummary::write(summary)));

  // The studio's page messages, and a Host, an Origin and a query each on a line.
  writeSeed(corpus / "fuzz_studio_requests", "down.txt", bytesOf(R"({"type":"down","x":162,"y":42.5})"));
  writeSeed(corpus / "fuzz_studio_requests", "key.txt", bytesOf(R"({"type":"key","key":" "})"));
  writeSeed(corpus / "fuzz_studio_requests", "time.txt", bytesOf(R"({"type":"time","seconds":0.55})"));
  writeSeed(corpus / "fuzz_studio_requests", "open.txt", bytesOf(R"({"type":"open","file":"a/b.scenario"})"));
  // The target cuts at the first two line feeds, which makes these lines its Host, Origin and
  // query. The port and token equal those its guard is built with, so mutation starts from a
  // matching request; the second parameter adds a percent escape.
  writeSeed(corpus / "fuzz_studio_requests", "guard.txt",
            bytesOf("127.0.0.1:4040\nhttp://127.0.0.1:4040\ntoken=0123456789abcdef&a=%20"));

  // Leading numbers: an integer after white space, a signed real with an exponent, a word.
  writeSeed(corpus / "fuzz_leading_number", "integer.txt", bytesOf("\t\n 65 points"));
  // The digits go beyond a double's precision: the nearest double is -4. The x after the exponent
  // is text that follows the number.
  writeSeed(corpus / "fuzz_leading_number", "real.txt", bytesOf("-0.4000000000000000222e+1x"));
  writeSeed(corpus / "fuzz_leading_number", "word.txt", bytesOf("yes"));
  return 0;
}
