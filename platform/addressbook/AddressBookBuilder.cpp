/*
 * Collects people, labelled values and thumbnails in memory and writes them out as two SQLite
 * databases. The add and set calls only change vectors; the disk is untouched until write, which
 * leaves the collected entries as they are and can run again for another root. Both files are
 * built alike: old file removed, schema created, then rows inserted through reused prepared
 * statements inside one transaction. A step that fails ends the work with false, and closing the
 * connection before COMMIT rolls the inserted rows back, leaving the new file with empty tables.
 */
#include "addressbook/AddressBookBuilder.h"

#include "addressbook/AddressBook.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>

namespace addressbook {

namespace {

namespace fs = std::filesystem;

// ABMultiValueLabel declares no key of its own, so ABMultiValue.label refers to its implicit
// ROWID. The UNIQUE on its value means a label text can be inserted only once.
constexpr const char* kPeopleSchema = R"sql(
CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT, Middle TEXT,
  FirstPhonetic TEXT, MiddlePhonetic TEXT, LastPhonetic TEXT, Organization TEXT, Department TEXT,
  Note TEXT, Kind INTEGER, Birthday TEXT, JobTitle TEXT, Nickname TEXT, Prefix TEXT, Suffix TEXT,
  FirstSort TEXT, LastSort TEXT, CreationDate INTEGER, ModificationDate INTEGER,
  CompositeNameFallback TEXT, ExternalIdentifier TEXT, StoreID INTEGER, DisplayName TEXT,
  FirstSortSection TEXT, LastSortSection TEXT, PersonLink INTEGER DEFAULT -1, guid TEXT);
CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER,
  identifier INTEGER, label INTEGER, value TEXT, guid TEXT);
CREATE TABLE ABMultiValueLabel (value TEXT, UNIQUE(value));
CREATE TABLE ABMultiValueEntry (parent_id INTEGER, key INTEGER, value TEXT, UNIQUE(parent_id, key));
CREATE TABLE ABMultiValueEntryKey (value TEXT, UNIQUE(value));
CREATE TABLE ABGroup (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, StoreID INTEGER);
CREATE TABLE ABGroupMembers (UID INTEGER PRIMARY KEY, group_id INTEGER, member_type INTEGER,
  member_id INTEGER, UNIQUE(group_id, member_type, member_id));
CREATE INDEX ABMultiValueRecordIDIndex ON ABMultiValue(record_id);
)sql";

constexpr const char* kImagesSchema = R"sql(
CREATE TABLE ABThumbnailImage (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER,
  format INTEGER, derived_from_format INTEGER, data BLOB, UNIQUE(record_id, format));
CREATE TABLE ABFullSizeImage (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER,
  crop_x INTEGER, crop_y INTEGER, crop_width INTEGER, data BLOB, UNIQUE(record_id));
)sql";

// sqlite3_close refuses to close while prepared statements remain. A Statement must therefore be
// declared after its Database, so that it is destroyed first.
struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A new, empty database file in place of whatever was at that path.
Database createFresh(const fs::path& file) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The empty suffix removes the database itself. The side files must go too, because SQLite could
  // take a leftover journal or log for one belonging to the new database.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);
  sqlite3* raw = nullptr;
  int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands back a handle even when opening fails, so it is owned before the result
  // is checked.
  Database db(raw);
  if (opened != SQLITE_OK) return nullptr;
  return db;
}

// The tables named in the SQL must already exist. On an error the result is empty, which callers
// test before binding.
Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

// Parameter indexes start at 1. Nothing becomes NULL, while an empty string stays an empty text.
// SQLITE_TRANSIENT makes SQLite take its own copy.
void bindText(sqlite3_stmt* statement, int index, const std::optional<std::string>& text) {
  if (!text) {
    sqlite3_bind_null(statement, index);
    return;
  }
  sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
}

// The reset readies the statement for its next row but keeps its bindings, so callers must rebind
// each parameter that can differ between rows.
bool stepDone(sqlite3_stmt* statement) {
  bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  return done;
}

}  // namespace

// Entries are never removed, so size plus one is unique: the third call returns 3. writePeople
// stores it as the explicit ROWID.
std::int32_t AddressBookBuilder::addPerson(std::optional<std::string> first, std::optional<std::string> last) {
  auto recordId = static_cast<std::int32_t>(people_.size() + 1);
  people_.push_back({recordId, std::move(first), std::move(last)});
  return recordId;
}

void AddressBookBuilder::addEmail(std::int32_t person, std::optional<std::string> label, std::string address) {
  multiValues_.push_back({person, kEmailMultiValueProperty, std::move(label), std::move(address)});
}

void AddressBookBuilder::addPhone(std::int32_t person, std::optional<std::string> label, std::string number) {
  multiValues_.push_back({person, kPhoneMultiValueProperty, std::move(label), std::move(number)});
}

// A later image replaces the person's earlier one. Two would break UNIQUE(record_id, format),
// since writeImages gives every row format 0.
void AddressBookBuilder::setThumbnail(std::int32_t person, foundation::Data encodedImage) {
  std::erase_if(thumbnails_, [person](const ThumbnailEntry& entry) { return entry.recordId == person; });
  thumbnails_.push_back({person, std::move(encodedImage)});
}

// When the images file fails, the people file just written stays in place.
bool AddressBookBuilder::write(const fs::path& deviceRoot) const {
  return writePeople(foundation::pathInRoot(deviceRoot, kPeopleDatabasePath)) &&
         writeImages(foundation::pathInRoot(deviceRoot, kImagesDatabasePath));
}

bool AddressBookBuilder::writePeople(const fs::path& file) const {
  Database db = createFresh(file);
  if (!db || sqlite3_exec(db.get(), kPeopleSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;

  Statement insertPerson = prepare(db.get(),
      "INSERT INTO ABPerson (ROWID, First, Last, Kind, CreationDate, ModificationDate, StoreID) "
      "VALUES (?1, ?2, ?3, 0, 0, 0, 0)");
  Statement insertLabel = prepare(db.get(), "INSERT INTO ABMultiValueLabel (value) VALUES (?1)");
  Statement insertValue = prepare(db.get(),
      "INSERT INTO ABMultiValue (record_id, property, identifier, label, value) VALUES (?1, ?2, ?3, ?4, ?5)");
  if (!insertPerson || !insertLabel || !insertValue) return false;

  for (const PersonEntry& person : people_) {
    sqlite3_bind_int(insertPerson.get(), 1, person.recordId);
    bindText(insertPerson.get(), 2, person.first);
    bindText(insertPerson.get(), 3, person.last);
    if (!stepDone(insertPerson.get())) return false;
  }

  std::map<std::string, sqlite3_int64> labelRows;
  // Identifiers count from 0 per person and property: two e-mails and one phone of the same person
  // get 0, 1 and 0.
  std::map<std::pair<std::int32_t, int>, int> nextIdentifier;
  for (const MultiValueEntry& entry : multiValues_) {
    sqlite3_stmt* insert = insertValue.get();
    sqlite3_bind_int(insert, 1, entry.recordId);
    sqlite3_bind_int(insert, 2, entry.property);
    sqlite3_bind_int(insert, 3, nextIdentifier[{entry.recordId, entry.property}]++);
    // Clears the label left bound by the previous entry, which an entry without a label would
    // otherwise inherit.
    sqlite3_bind_null(insert, 4);
    if (entry.label) {
      // Equal labels share one row: for "home", "work", "home" the values refer to rows 1, 2 and
      // 1. The row number must be read before the value is inserted, as that insert changes the
      // last ROWID.
      auto [row, added] = labelRows.try_emplace(*entry.label, 0);
      if (added) {
        bindText(insertLabel.get(), 1, entry.label);
        if (!stepDone(insertLabel.get())) return false;
        row->second = sqlite3_last_insert_rowid(db.get());
      }
      sqlite3_bind_int64(insert, 4, row->second);
    }
    bindText(insert, 5, entry.value);
    if (!stepDone(insert)) return false;
  }
  return sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool AddressBookBuilder::writeImages(const fs::path& file) const {
  Database db = createFresh(file);
  if (!db || sqlite3_exec(db.get(), kImagesSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  Statement insert = prepare(db.get(),
      "INSERT INTO ABThumbnailImage (record_id, format, derived_from_format, data) VALUES (?1, 0, 0, ?2)");
  if (!insert) return false;
  for (const ThumbnailEntry& thumbnail : thumbnails_) {
    sqlite3_bind_int(insert.get(), 1, thumbnail.recordId);
    sqlite3_bind_blob(insert.get(), 2, thumbnail.data.data(), static_cast<int>(thumbnail.data.size()), SQLITE_TRANSIENT);
    if (!stepDone(insert.get())) return false;
  }
  return sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace addressbook
