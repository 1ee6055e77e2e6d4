#include "addressbook/AddressBook.h"

#include "foundation/DeviceRoot.h"

#include <sqlite3.h>

namespace addressbook {

namespace {

// Larger texts and blobs are refused by SQLite as too big.
constexpr int kMaxValueBytes = 64 * 1024 * 1024;
// Virtual-machine steps one lookup may take before it is abandoned, so that a hostile schema (a view
// in place of a table, say) cannot stall the caller.
constexpr int kProgressInterval = 1000;
constexpr int kMaxProgressCalls = 100000;
// More values than this for one person are not read.
constexpr std::size_t kMaxMultiValues = 10000;

constexpr const char* kPersonSql = "SELECT First, Last FROM ABPerson WHERE ROWID = ?1";
constexpr const char* kMultiValueSql =
    "SELECT ABMultiValueLabel.value, ABMultiValue.value FROM ABMultiValue "
    "LEFT JOIN ABMultiValueLabel ON ABMultiValueLabel.ROWID = ABMultiValue.label "
    "WHERE ABMultiValue.record_id = ?1 AND ABMultiValue.property = ?2 ORDER BY ABMultiValue.UID";
constexpr const char* kImageSql =
    "SELECT data FROM ABThumbnailImage WHERE record_id = ?1 AND format = ?2 ORDER BY ROWID LIMIT 1";

std::string uriEscaped(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      escaped += static_cast<char>(c);
      continue;
    }
    escaped += '%';
    escaped += kHex[c >> 4];
    escaped += kHex[c & 0xF];
  }
  return escaped;
}

int progressGuard(void* counter) {
  int* calls = static_cast<int*>(counter);
  return ++*calls > kMaxProgressCalls ? 1 : 0;
}

// Read-only and immutable: SQLite takes no lock and creates no side file. Null when the file cannot be opened.
sqlite3* openReadOnly(const std::filesystem::path& file, int* progressCalls) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::string uri = "file:" + uriEscaped(std::filesystem::absolute(file, ec).string()) + "?mode=ro&immutable=1";
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
  if (sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_progress_handler(db, kProgressInterval, progressGuard, progressCalls);
  return db;
}

// Null when the database is missing or damaged or lacks a table or column the query needs.
sqlite3_stmt* prepare(sqlite3* db, const char* sql, int* progressCalls) {
  if (db == nullptr) return nullptr;
  sqlite3_stmt* statement = nullptr;
  *progressCalls = 0;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

// Binds the record and its key for one run of a prepared lookup and resets it afterwards.
class Run {
 public:
  Run(sqlite3_stmt* statement, int& progressCalls, std::int32_t recordId, std::optional<int> key)
      : statement_(statement) {
    progressCalls = 0;
    sqlite3_bind_int(statement_, 1, recordId);
    if (key) sqlite3_bind_int(statement_, 2, *key);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  ~Run() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

  // False at the end of the rows and on any error.
  bool nextRow() { return sqlite3_step(statement_) == SQLITE_ROW; }

  std::optional<std::string> text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

  std::optional<foundation::Data> blob(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    if (bytes == nullptr) return foundation::Data{};
    return foundation::Data(bytes, bytes + size);
  }

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

std::shared_ptr<AddressBook> AddressBook::openDeviceBook() {
  const auto& root = foundation::DeviceRoot::shared();
  return open(root.resolve(kPeopleDatabasePath).value_or(std::filesystem::path()),
              root.resolve(kImagesDatabasePath).value_or(std::filesystem::path()));
}

std::shared_ptr<AddressBook> AddressBook::open(const std::filesystem::path& peopleFile,
                                               const std::filesystem::path& imagesFile) {
  std::shared_ptr<AddressBook> book(new AddressBook());
  int* calls = &book->progressCalls_;
  book->people_ = openReadOnly(peopleFile, calls);
  book->images_ = openReadOnly(imagesFile, calls);
  book->personQuery_ = prepare(book->people_, kPersonSql, calls);
  book->multiValueQuery_ = prepare(book->people_, kMultiValueSql, calls);
  book->imageQuery_ = prepare(book->images_, kImageSql, calls);
  // A people file without all of its tables is not the address book: it finds nobody. Photos live in their
  // own file, whose loss only loses the photos.
  if (book->personQuery_ == nullptr || book->multiValueQuery_ == nullptr) {
    sqlite3_finalize(book->personQuery_);
    sqlite3_finalize(book->multiValueQuery_);
    book->personQuery_ = nullptr;
    book->multiValueQuery_ = nullptr;
  }
  return book;
}

AddressBook::~AddressBook() {
  sqlite3_finalize(personQuery_);
  sqlite3_finalize(multiValueQuery_);
  sqlite3_finalize(imageQuery_);
  sqlite3_close(people_);
  sqlite3_close(images_);
}

std::optional<AddressBook::Names> AddressBook::person(std::int32_t recordId) {
  if (personQuery_ == nullptr) return std::nullopt;
  Run run(personQuery_, progressCalls_, recordId, std::nullopt);
  if (!run.nextRow()) return std::nullopt;
  return Names{run.text(0), run.text(1)};
}

std::vector<AddressBook::LabelledValue> AddressBook::multiValues(std::int32_t recordId, int property) {
  std::vector<LabelledValue> values;
  if (multiValueQuery_ == nullptr) return values;
  Run run(multiValueQuery_, progressCalls_, recordId, property);
  while (values.size() < kMaxMultiValues && run.nextRow()) values.push_back({run.text(0), run.text(1)});
  return values;
}

std::optional<foundation::Data> AddressBook::imageData(std::int32_t recordId, int format) {
  if (imageQuery_ == nullptr) return std::nullopt;
  Run run(imageQuery_, progressCalls_, recordId, format);
  if (!run.nextRow()) return std::nullopt;
  return run.blob(0);
}

}  // namespace addressbook
