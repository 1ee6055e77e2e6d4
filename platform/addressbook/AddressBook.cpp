#include "addressbook/AddressBook.h"

#include "foundation/DeviceRoot.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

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
// A value's label is the ROWID of its text in ABMultiValueLabel; a book has few distinct labels, so
// each is looked up once per handle rather than joined into every row.
constexpr const char* kMultiValueSql =
    "SELECT label, value FROM ABMultiValue WHERE record_id = ?1 AND property = ?2 ORDER BY UID";
constexpr const char* kLabelSql = "SELECT value FROM ABMultiValueLabel WHERE ROWID = ?1";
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
  // Pages are read through a mapping of the file rather than one read call each: a row of thousands
  // of people reads thousands of photos, more than the page cache holds. The files are opened as
  // immutable and checked for changes before a kept connection is used again.
  sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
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

// Binds the record and its key for one run of a prepared lookup and resets it afterwards. Every
// parameter is bound anew at each run.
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
  ~Run() { sqlite3_reset(statement_); }

  // False at the end of the rows and on any error.
  bool nextRow() { return sqlite3_step(statement_) == SQLITE_ROW; }

  // Nothing unless the column holds an integer.
  std::optional<std::int64_t> integer(int column) const {
    if (sqlite3_column_type(statement_, column) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(statement_, column);
  }

  // Null for a null column.
  std::optional<std::string_view> text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

  foundation::ValuePtr textValue(int column) const {
    auto found = text(column);
    return found ? foundation::Value::string(std::string(*found)) : nullptr;
  }

  std::shared_ptr<const foundation::Data> blob(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    if (bytes == nullptr) return std::make_shared<const foundation::Data>();
    return std::make_shared<const foundation::Data>(bytes, bytes + size);
  }

 private:
  sqlite3_stmt* statement_;
};

// One version of a file, told apart from others without reading it all: where it is, its inode and times
// and size, and its first bytes (an SQLite file's header, with its change counter). The file stays open,
// so its inode cannot be handed to another file meanwhile.
class FileVersion {
 public:
  explicit FileVersion(const std::filesystem::path& file) : path_(file.string()) {
    if (path_.empty()) return;
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return;
    info_ = info;
    headerSize_ = readHeader(header_);
  }
  FileVersion(const FileVersion&) = delete;
  FileVersion& operator=(const FileVersion&) = delete;
  ~FileVersion() {
    if (fd_ >= 0) ::close(fd_);
  }

  // True when `file` names this same version.
  bool isCurrent(const std::filesystem::path& file) const {
    if (file.string() != path_) return false;
    if (path_.empty()) return true;
    struct stat info {};
    if (fd_ < 0 || ::stat(path_.c_str(), &info) != 0) return false;
    bool same = info.st_dev == info_.st_dev && info.st_ino == info_.st_ino && info.st_size == info_.st_size &&
                info.st_mtim.tv_sec == info_.st_mtim.tv_sec && info.st_mtim.tv_nsec == info_.st_mtim.tv_nsec &&
                info.st_ctim.tv_sec == info_.st_ctim.tv_sec && info.st_ctim.tv_nsec == info_.st_ctim.tv_nsec;
    if (!same) return false;
    std::array<std::uint8_t, kHeaderBytes> header{};
    return readHeader(header) == headerSize_ && std::memcmp(header.data(), header_.data(), headerSize_) == 0;
  }

 private:
  static constexpr std::size_t kHeaderBytes = 100;

  std::size_t readHeader(std::array<std::uint8_t, kHeaderBytes>& header) const {
    ssize_t read = ::pread(fd_, header.data(), header.size(), 0);
    return read < 0 ? 0 : static_cast<std::size_t>(read);
  }

  std::string path_;
  int fd_ = -1;
  struct stat info_ {};
  std::array<std::uint8_t, kHeaderBytes> header_{};
  std::size_t headerSize_ = 0;
};

}  // namespace

struct AddressBook::Connections {
  Connections() = default;
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;
  ~Connections() {
    for (sqlite3_stmt* statement : {personQuery, multiValueQuery, labelQuery, imageQuery, beginPeople, commitPeople,
                                    beginImages, commitImages}) {
      sqlite3_finalize(statement);
    }
    sqlite3_close(people);
    sqlite3_close(images);
  }

  // Starts or ends the read transaction of a handle: its lookups see one snapshot, and the page caches
  // are checked against the files once rather than at every lookup.
  void beginReading() const {
    runOnce(beginPeople);
    runOnce(beginImages);
  }
  void endReading() const {
    if (people != nullptr && sqlite3_get_autocommit(people) == 0) runOnce(commitPeople);
    if (images != nullptr && sqlite3_get_autocommit(images) == 0) runOnce(commitImages);
  }
  static void runOnce(sqlite3_stmt* statement) {
    if (statement == nullptr) return;
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }

  bool isCurrent(std::uint64_t layersGeneration, const std::filesystem::path& peopleFile,
                 const std::filesystem::path& imagesFile) const {
    return shared && layersGeneration == generation && peopleVersion && peopleVersion->isCurrent(peopleFile) &&
           imagesVersion && imagesVersion->isCurrent(imagesFile);
  }

  sqlite3* people = nullptr;
  sqlite3* images = nullptr;
  sqlite3_stmt* personQuery = nullptr;
  sqlite3_stmt* multiValueQuery = nullptr;
  sqlite3_stmt* labelQuery = nullptr;
  sqlite3_stmt* imageQuery = nullptr;
  sqlite3_stmt* beginPeople = nullptr;
  sqlite3_stmt* commitPeople = nullptr;
  sqlite3_stmt* beginImages = nullptr;
  sqlite3_stmt* commitImages = nullptr;
  // Progress-handler calls of the running statement.
  int progressCalls = 0;
  // The label values handed out so far, by their ROWID in ABMultiValueLabel (null for none there).
  std::unordered_map<std::int64_t, foundation::ValuePtr> labels;
  // What the connections were opened on; only the device's book is shared.
  bool shared = false;
  std::uint64_t generation = 0;
  std::unique_ptr<FileVersion> peopleVersion;
  std::unique_ptr<FileVersion> imagesVersion;
};

std::unique_ptr<AddressBook::Connections> AddressBook::exchangeIdle(std::unique_ptr<Connections> connections) {
  static std::mutex& mutex = *new std::mutex;  // never destroyed, like the other platform singletons
  static std::unique_ptr<Connections>& idle = *new std::unique_ptr<Connections>;
  std::lock_guard lock(mutex);
  idle.swap(connections);
  return connections;
}

std::shared_ptr<AddressBook> AddressBook::openDeviceBook() {
  const auto& root = foundation::DeviceRoot::shared();
  std::uint64_t generation = root.generation();
  std::filesystem::path peopleFile = root.resolve(kPeopleDatabasePath).value_or(std::filesystem::path());
  std::filesystem::path imagesFile = root.resolve(kImagesDatabasePath).value_or(std::filesystem::path());
  std::unique_ptr<Connections> connections = exchangeIdle(nullptr);
  if (!connections || !connections->isCurrent(generation, peopleFile, imagesFile)) {
    connections.reset();
    // Taken before opening: a file replaced in between then fails the next check rather than passing it.
    auto peopleVersion = std::make_unique<FileVersion>(peopleFile);
    auto imagesVersion = std::make_unique<FileVersion>(imagesFile);
    connections = connect(peopleFile, imagesFile);
    connections->shared = true;
    connections->generation = generation;
    connections->peopleVersion = std::move(peopleVersion);
    connections->imagesVersion = std::move(imagesVersion);
  }
  return std::shared_ptr<AddressBook>(new AddressBook(std::move(connections)));
}

std::shared_ptr<AddressBook> AddressBook::open(const std::filesystem::path& peopleFile,
                                               const std::filesystem::path& imagesFile) {
  return std::shared_ptr<AddressBook>(new AddressBook(connect(peopleFile, imagesFile)));
}

std::unique_ptr<AddressBook::Connections> AddressBook::connect(const std::filesystem::path& peopleFile,
                                                               const std::filesystem::path& imagesFile) {
  auto connections = std::make_unique<Connections>();
  int* calls = &connections->progressCalls;
  connections->people = openReadOnly(peopleFile, calls);
  connections->images = openReadOnly(imagesFile, calls);
  connections->personQuery = prepare(connections->people, kPersonSql, calls);
  connections->multiValueQuery = prepare(connections->people, kMultiValueSql, calls);
  connections->labelQuery = prepare(connections->people, kLabelSql, calls);
  connections->imageQuery = prepare(connections->images, kImageSql, calls);
  connections->beginPeople = prepare(connections->people, "BEGIN", calls);
  connections->commitPeople = prepare(connections->people, "COMMIT", calls);
  connections->beginImages = prepare(connections->images, "BEGIN", calls);
  connections->commitImages = prepare(connections->images, "COMMIT", calls);
  // A people file without all of its tables is not the address book: it finds nobody. Photos live in their
  // own file, whose loss only loses the photos.
  if (connections->personQuery == nullptr || connections->multiValueQuery == nullptr ||
      connections->labelQuery == nullptr) {
    for (sqlite3_stmt** query : {&connections->personQuery, &connections->multiValueQuery, &connections->labelQuery}) {
      sqlite3_finalize(*query);
      *query = nullptr;
    }
  }
  return connections;
}

AddressBook::AddressBook(std::unique_ptr<Connections> connections) : connections_(std::move(connections)) {
  connections_->beginReading();
}

AddressBook::~AddressBook() {
  connections_->endReading();
  connections_->labels.clear();
  // Those kept before close here.
  if (connections_->shared) exchangeIdle(std::move(connections_));
}

std::optional<AddressBook::Names> AddressBook::person(std::int32_t recordId) {
  Connections& c = *connections_;
  if (c.personQuery == nullptr) return std::nullopt;
  Run run(c.personQuery, c.progressCalls, recordId, std::nullopt);
  if (!run.nextRow()) return std::nullopt;
  return Names{run.textValue(0), run.textValue(1)};
}

std::vector<AddressBook::LabelledValue> AddressBook::multiValues(std::int32_t recordId, int property) {
  Connections& c = *connections_;
  std::vector<LabelledValue> values;
  if (c.multiValueQuery == nullptr) return values;
  Run run(c.multiValueQuery, c.progressCalls, recordId, property);
  values.reserve(2);  // most people have one or two of each
  while (values.size() < kMaxMultiValues && run.nextRow()) values.push_back({label(run.integer(0)), run.textValue(1)});
  return values;
}

foundation::ValuePtr AddressBook::label(std::optional<std::int64_t> id) {
  if (!id) return nullptr;  // a null label, or one that is no ROWID
  Connections& c = *connections_;
  auto [found, isNew] = c.labels.try_emplace(*id);
  if (isNew) {
    // Counted against the budget of the lookup that asks for it.
    sqlite3_bind_int64(c.labelQuery, 1, *id);
    if (sqlite3_step(c.labelQuery) == SQLITE_ROW) {
      if (const unsigned char* text = sqlite3_column_text(c.labelQuery, 0)) {
        found->second = foundation::Value::string(std::string(
            reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(c.labelQuery, 0))));
      }
    }
    sqlite3_reset(c.labelQuery);
  }
  return found->second;
}

std::shared_ptr<const foundation::Data> AddressBook::imageData(std::int32_t recordId, int format) {
  Connections& c = *connections_;
  if (c.imageQuery == nullptr) return nullptr;
  Run run(c.imageQuery, c.progressCalls, recordId, format);
  if (!run.nextRow()) return nullptr;
  return run.blob(0);
}

}  // namespace addressbook
