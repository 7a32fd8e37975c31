/*
 * Brings an SQLite database up to the current table layout in numbered steps. Each step is an
 * array of SQL statements, and SQLite's user_version in the database file records the last step
 * done. migrateSchema() runs the steps in rising order, and upgradeTo() passes over a step the
 * file already has or runs it with its new version number in one transaction. A step that fails
 * therefore leaves the file at the previous version, and the next call repeats it whole. Table
 * changes need a new array, as an edited one never reaches databases already at its version.
 */
#include "storage/schema.h"

#include "storage/database.h"

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// Records are never removed by a deletion: deleted_at marks them as being in the
// bin. deleted_by names the bin item ("client:<customer id>") whose deletion
// took a record with it; such records are restored and purged with that item.
const char16_t *const SchemaVersion1[] = {
    uR"(CREATE TABLE meta (
        key TEXT PRIMARY KEY,
        value TEXT NOT NULL))",
    uR"(CREATE TABLE pairing_sessions (
        session_id TEXT PRIMARY KEY,
        pairing_code TEXT NOT NULL,
        claim_token_hash TEXT NOT NULL,
        app_slug TEXT NOT NULL,
        status TEXT NOT NULL CHECK (status IN ('PENDING', 'APPROVED', 'REJECTED')),
        created_at TEXT NOT NULL,
        expires_at TEXT NOT NULL,
        decided_at TEXT,
        employee_id TEXT,
        employee_name TEXT,
        claimed_at TEXT))",
    uR"(CREATE INDEX pairing_sessions_code ON pairing_sessions(pairing_code))",
    uR"(CREATE TABLE api_keys (
        key_hash TEXT PRIMARY KEY,
        employee_id TEXT NOT NULL,
        employee_name TEXT NOT NULL,
        session_id TEXT,
        created_at TEXT NOT NULL,
        revoked_at TEXT))",
    uR"(CREATE TABLE clients (
        customer_id TEXT PRIMARY KEY,
        name TEXT NOT NULL,
        email TEXT,
        address TEXT,
        phone_number TEXT,
        latitude REAL,
        longitude REAL,
        deleted_at TEXT,
        deleted_by TEXT))",
    uR"(CREATE TABLE signatories (
        slug TEXT PRIMARY KEY,
        customer_id TEXT NOT NULL,
        name TEXT NOT NULL,
        deleted_at TEXT,
        deleted_by TEXT))",
    uR"(CREATE INDEX signatories_customer ON signatories(customer_id))",
    uR"(CREATE TABLE site_locations (
        slug TEXT PRIMARY KEY,
        name TEXT NOT NULL,
        customer_id TEXT,
        deleted_at TEXT,
        deleted_by TEXT))",
    uR"(CREATE INDEX site_locations_customer ON site_locations(customer_id))",
    uR"(CREATE TABLE machine_types (
        machine_type_id TEXT PRIMARY KEY,
        name TEXT NOT NULL,
        deleted_at TEXT))",
    uR"(CREATE TABLE machines (
        serial_number TEXT PRIMARY KEY,
        customer_id TEXT,
        machine_type_id TEXT,
        site_location TEXT,
        pending_serial TEXT,
        pending_since TEXT,
        serial_aliases TEXT,
        alias_expires_at TEXT,
        deleted_at TEXT,
        deleted_by TEXT))",
    uR"(CREATE INDEX machines_customer ON machines(customer_id))",
    uR"(CREATE INDEX machines_type ON machines(machine_type_id))",
    uR"(CREATE INDEX machines_location ON machines(site_location))",
    uR"(CREATE INDEX machines_deleted_by ON machines(deleted_by))",
    uR"(CREATE TABLE company (
        id INTEGER PRIMARY KEY CHECK (id = 1),
        company_id TEXT NOT NULL,
        name TEXT NOT NULL,
        email TEXT NOT NULL,
        logo TEXT))",
    uR"(CREATE TABLE technicians (
        technician_id TEXT PRIMARY KEY,
        name TEXT NOT NULL))",
    uR"(CREATE TABLE report_settings (
        employee_id TEXT PRIMARY KEY,
        send_report_to_client INTEGER NOT NULL))",
    uR"(CREATE TABLE devices (
        device_id TEXT PRIMARY KEY,
        employee_id TEXT NOT NULL,
        device_name TEXT,
        last_synced_at TEXT NOT NULL))",
    uR"(CREATE TABLE visits (
        id TEXT PRIMARY KEY,
        visit_date TEXT NOT NULL,
        customer_id TEXT NOT NULL,
        customer_name TEXT,
        machine_serial_number TEXT NOT NULL,
        machine_type_id TEXT,
        machine_type_name TEXT,
        site_location TEXT,
        site_location_name TEXT,
        technician_name TEXT NOT NULL,
        intervention_type TEXT NOT NULL,
        remarks TEXT,
        customer_signatory TEXT,
        report_path TEXT,
        received_at TEXT))",
    uR"(CREATE INDEX visits_order ON visits(visit_date DESC, customer_id, id))",
    uR"(CREATE INDEX visits_customer ON visits(customer_id, visit_date))",
};

// The answers given to requests that carried an Idempotency-Key, kept for a day: a request
// sent again with its key gets the same answer without being carried out again. A key belongs
// to the employee whose device sent it.
const char16_t *const SchemaVersion2[] = {
    uR"(CREATE TABLE idempotency_keys (
        employee_id TEXT NOT NULL,
        idempotency_key TEXT NOT NULL,
        request_hash TEXT NOT NULL,
        status INTEGER NOT NULL,
        content_type TEXT NOT NULL,
        body BLOB NOT NULL,
        created_at TEXT NOT NULL,
        PRIMARY KEY (employee_id, idempotency_key)))",
    uR"(CREATE INDEX idempotency_keys_created ON idempotency_keys(created_at))",
};

// N is deduced from the array, so the loop covers its whole length without a count to keep in
// step. A StorageError from a statement leaves write(), which rolls back the tables made so far
// and passes the error on to the caller.
template <size_t N> void upgradeTo(Database &db, int version, const char16_t *const (&statements)[N]) {
    // A new SQLite file has user_version 0, so both steps count as missing there. This first read
    // spares an up-to-date database a write transaction, and a file with a number above version is
    // left as it is.
    if (db.scalar(u"PRAGMA user_version"_s).toInt() >= version)
        return;
    // The version is read again inside because the CREATE statements have no IF NOT EXISTS and
    // would fail on tables that are already there. Leaving the lambda early still commits, with
    // nothing written.
    db.write([&] {
        // Another process may have upgraded the database while this one waited for the lock.
        if (db.scalar(u"PRAGMA user_version"_s).toInt() >= version)
            return;
        // The array's order is the order of execution, so a table has to stand before the indexes
        // on it.
        for (const char16_t *statement : statements)
            db.run(QString::fromUtf16(statement));
        db.run(u"PRAGMA user_version = "_s + QString::number(version));
    });
}

} // namespace

// The order matters: with step 2 first, user_version would be 2 and step 1 would be passed over,
// as 2 >= 1, leaving its tables out. A new file goes from 0 to 1 to 2, a file at 1 gets only
// idempotency_keys and its index, and a file at 2 costs two reads.
void migrateSchema(Database &db) {
    upgradeTo(db, 1, SchemaVersion1);
    upgradeTo(db, 2, SchemaVersion2);
}

} // namespace zelk::standin
