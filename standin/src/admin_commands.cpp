/*
 * Parses the process arguments and runs the one command they name. Serving is handled first and
 * apart: its options are checked, a Standin is started, and -1 is returned while the servers keep
 * running. The other commands open the existing database of the data folder, work on it through a
 * store class or a function, print the result and return 0. Errors leave through fail(), which
 * writes to standard error and gives exit code 1, so standard output stays free of error text.
 */
#include "admin_commands.h"

#include "main_server/api_keys.h"
#include "pairing/pairing_store.h"
#include "resources/devices.h"
#include "resources/machines.h"
#include "standin.h"
#include "storage/database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// A raw string, so its line breaks and indentation reach the help text as typed. The command
// names, ports and address given here are repeated in the option defaults and branches of
// runCommandLine and have to change together with them.
const char *const Description = R"(Stand-in for the two servers Zelk Fleet talks to, on this machine:
  the activation (pairing) server  http://127.0.0.1:7001      (ZRV_BASE_URL)
  the main JSON REST server        http://127.0.0.1:8081/api  (ZELK_LEDGER_API_URL)
Data lives in one SQLite database in the data folder; an empty folder is
filled with demo data on first start.

Commands:
  serve (default)          Run both servers until interrupted. Once listening, a
                           line "ZELK_STANDIN_READY activation_port=<port>
                           main_port=<port> address=<address>" is printed on
                           standard output.
  sessions                 List the pairing sessions waiting for a decision.
  approve CODE --employee NAME [--employee-id ID]
                           Approve the pairing code shown by the app, for that
                           employee. Works against a running server: both use
                           the database of the same --data folder.
  reject CODE              Reject a pairing code.
  sync-device EMPLOYEE_ID  Record that this technician's devices synchronised
                           now (--all: every device), so purges may proceed.
  revoke EMPLOYEE_ID       Revoke every API key issued to that employee.
  report-serial TEMPORARY_SERIAL REAL_SERIAL
                           Report the real serial number of a machine still
                           known under a temporary serial ("uid:..."), as a
                           technician's device would: the machine shows it
                           as its pending serial until it is renamed.)";

// One buffered stream for the whole process, made on first use. Text shows up at once only when a
// message ends with Qt::endl or Qt::flush.
QTextStream &out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err() {
    static QTextStream stream(stderr);
    return stream;
}

// Gives back the exit code 1, so a caller can report and leave in one statement: return
// fail(error).
int fail(const QString &message) {
    err() << "zelk-standin: " << message << Qt::endl;
    return 1;
}

// Returns null on failure with the reason in *error, which therefore must not be a null pointer.
std::unique_ptr<Database> openExisting(const QString &dataDir, QString *error) {
    // Tested before Database is constructed, so a mistyped --data folder is answered with its own
    // path and a hint.
    if (!QFileInfo::exists(Standin::databasePath(dataDir))) {
        *error = u"no stand-in data in "_s + dataDir + u" (start the server with --data first)"_s;
        return nullptr;
    }
    try {
        return std::make_unique<Database>(Standin::databasePath(dataDir));
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return nullptr;
    }
}

// Accepts 0, which asks for any free port, and leaves *port untouched when the text is refused.
bool parsePort(const QString &text, quint16 *port) {
    bool ok = false;
    // Read into a wider type and narrowed only after the range check: 65537 cast straight to
    // quint16 would become 1. Text such as "-1", "80a" or an empty string already fails in toUInt.
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

} // namespace

int runCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    parser.addPositionalArgument(
        u"command"_s, u"serve (default), sessions, approve, reject, sync-device, revoke, report-serial"_s,
        u"[command] [argument]"_s);
    // The default folder appears here only as help text. The value really used is computed for
    // dataDir below, so both expressions must build the same path.
    const QCommandLineOption dataOption(
        u"data"_s,
        u"Data folder (default: "_s +
            QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                     u"/zelk-standin"_s) +
            u")."_s,
        u"dir"_s);
    // Defaults given to an option are returned by parser.value() when the user omits it, so they
    // pass through the same checks as typed values.
    const QCommandLineOption listenOption(u"listen"_s, u"Address to listen on (default 127.0.0.1)."_s,
                                          u"address"_s, u"127.0.0.1"_s);
    const QCommandLineOption mainPortOption(
        u"main-port"_s, u"Port of the main server (default 8081, 0: any free)."_s, u"port"_s, u"8081"_s);
    const QCommandLineOption activationPortOption(
        u"activation-port"_s, u"Port of the activation server (default 7001, 0: any free)."_s, u"port"_s,
        u"7001"_s);
    const QCommandLineOption demoOption(
        u"demo"_s, u"Approve every pairing session by itself after a few seconds, for the demo employee."_s);
    const QCommandLineOption demoEmployeeOption(
        u"demo-employee"_s, u"Employee the demo mode approves for (default Marie Dupont)."_s, u"name"_s,
        u"Marie Dupont"_s);
    const QCommandLineOption seedLargeOption(
        u"seed-large"_s, u"Fill an empty data folder with 5,000 clients and 100,000 machines."_s);
    const QCommandLineOption noSeedOption(u"no-seed"_s,
                                          u"Leave an empty data folder empty (no demo data)."_s);
    const QCommandLineOption pairingTtlOption(u"pairing-ttl"_s,
                                              u"Lifetime of a pairing session in seconds (default 300)."_s,
                                              u"seconds"_s, u"300"_s);
    const QCommandLineOption employeeOption(u"employee"_s, u"approve: the employee's display name."_s,
                                            u"name"_s);
    const QCommandLineOption employeeIdOption(
        u"employee-id"_s, u"approve: the employee's ID (default: derived from the name)."_s, u"id"_s);
    const QCommandLineOption allOption(u"all"_s, u"sync-device: every device."_s);
    parser.addOptions({dataOption, listenOption, mainPortOption, activationPortOption, demoOption,
                       demoEmployeeOption, seedLargeOption, noSeedOption, pairingTtlOption, employeeOption,
                       employeeIdOption, allOption});
    // parse() only records errors and the help flag, whereas process() would print and exit by
    // itself. Both cases are therefore handled here, and a parse error wins over --help.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(u"help"_s)) {
        out() << parser.helpText() << Qt::flush;
        return 0;
    }

    const QString dataDir =
        parser.isSet(dataOption)
            ? parser.value(dataOption)
            : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/zelk-standin"_s;
    const QStringList positional = parser.positionalArguments();
    // The command word stays at index 0 of the list, so a command with one argument has a size of
    // 2 and finds that argument at index 1.
    const QString command = positional.value(0, u"serve"_s);
    QString error;

    if (command == u"serve"_s) {
        if (positional.size() > 1)
            return fail(u"serve takes no argument"_s);
        StandinOptions options;
        options.dataDir = dataDir;
        // Only literal IP addresses pass; a host name such as "localhost" is refused.
        if (!options.address.setAddress(parser.value(listenOption)))
            return fail(u"not an IP address: "_s + parser.value(listenOption));
        if (!parsePort(parser.value(mainPortOption), &options.mainPort) ||
            !parsePort(parser.value(activationPortOption), &options.activationPort))
            return fail(u"a port is a number from 0 to 65535"_s);
        // Both tests are needed: "300s" fails the conversion, while "0" and "-5" convert well and
        // are stopped by the lower bound.
        bool ok = false;
        options.pairingLifetimeSeconds = parser.value(pairingTtlOption).toInt(&ok);
        if (!ok || options.pairingLifetimeSeconds < 1)
            return fail(u"--pairing-ttl needs a positive number of seconds"_s);
        if (parser.isSet(seedLargeOption) && parser.isSet(noSeedOption))
            return fail(u"--seed-large and --no-seed exclude each other"_s);
        // The exclusion check above makes the order of these two tests irrelevant. With neither
        // flag given, the mode is Demo.
        options.seed = parser.isSet(seedLargeOption) ? SeedMode::Large
                       : parser.isSet(noSeedOption)  ? SeedMode::None
                                                     : SeedMode::Demo;
        options.demo = parser.isSet(demoOption);
        options.demoEmployee = parser.value(demoEmployeeOption);

        // Created on the heap because the servers must outlive this function, which returns before
        // the event loop is entered.
        auto *standin = new Standin(options, QCoreApplication::instance());
        if (!standin->start(&error))
            return fail(error);
        out() << "zelk-standin: data folder " << QDir::toNativeSeparators(dataDir) << Qt::endl;
        out() << "zelk-standin: activation server on " << standin->activationBaseUrl() << "  (ZRV_BASE_URL)"
              << Qt::endl;
        out() << "zelk-standin: main server on " << standin->mainBaseUrl() << "  (ZELK_LEDGER_API_URL)"
              << Qt::endl;
        if (options.demo)
            out() << "zelk-standin: demo mode, pairing codes are approved for " << options.demoEmployee
                  << Qt::endl;
        // Printed last, after start() has succeeded, so a script may wait for this line before
        // connecting. The ports are asked of the running object because the requested one may have
        // been 0, and Qt::endl flushes the line even into a pipe.
        out() << "ZELK_STANDIN_READY activation_port=" << standin->activationPort()
              << " main_port=" << standin->mainPort() << " address=" << options.address.toString()
              << Qt::endl;
        // Any other value would be taken as an exit code and end the process with its servers.
        return -1;
    }

    // This comes before the command word is matched, so an unknown command run on a folder without
    // a database reports the missing data first.
    auto db = openExisting(dataDir, &error);
    if (!db)
        return fail(error);

    if (command == u"sessions"_s) {
        PairingStore store(*db, 0);
        const auto sessions = store.pendingSessions();
        if (sessions.isEmpty())
            out() << "no pairing session is waiting" << Qt::endl;
        for (const auto &session : sessions)
            out() << session.pairingCode << "  " << session.appSlug << "  expires " << session.expiresAt
                  << Qt::endl;
        return 0;
    }
    if (command == u"approve"_s || command == u"reject"_s) {
        if (positional.size() != 2)
            return fail(command + u" needs the pairing code"_s);
        PairingStore store(*db, 0);
        const bool approve = command == u"approve"_s;
        // Only approval needs a name. For a rejection the two employee values are still handed to
        // decide(), and are empty unless the options were given.
        if (approve && !parser.isSet(employeeOption))
            return fail(u"approve needs --employee \"Name\""_s);
        // An empty result means the decision was accepted; otherwise it holds the text explaining
        // the refusal.
        const auto refusal = store.decide(
            positional[1], approve ? PairingStore::Decision::Approved : PairingStore::Decision::Rejected,
            parser.value(employeeOption), parser.value(employeeIdOption));
        if (refusal)
            return fail(*refusal);
        // Shows the code in its normalized form, which may differ from what the administrator
        // typed.
        out() << (approve ? "approved " : "rejected ") << PairingStore::normalizedCode(positional[1])
              << Qt::endl;
        return 0;
    }
    if (command == u"sync-device"_s) {
        // Equality catches both wrong forms: an ID together with --all (true == true), and neither
        // of them (false == false). "sync-device 42" gives false == true and goes on.
        if (parser.isSet(allOption) == (positional.size() == 2))
            return fail(u"sync-device needs either an employee ID or --all"_s);
        // Index 1 is read only without --all, where the check above has ensured that it exists.
        const int count = markDevicesSynced(*db, parser.isSet(allOption) ? QString() : positional[1]);
        if (count == 0)
            return fail(u"no device belongs to that employee"_s);
        out() << count << " device(s) synchronised" << Qt::endl;
        return 0;
    }
    if (command == u"revoke"_s) {
        if (positional.size() != 2)
            return fail(u"revoke needs the employee ID"_s);
        // The number of revoked keys is printed as it is, and a count of 0 still ends with exit
        // code 0, unlike in sync-device.
        out() << ApiKeys(*db).revokeEmployee(positional[1]) << " key(s) revoked" << Qt::endl;
        return 0;
    }
    if (command == u"report-serial"_s) {
        if (positional.size() != 3)
            return fail(u"report-serial needs the temporary serial and the real serial"_s);
        // Works like decide(): a value is the reason for refusing, and no value means the report
        // was stored.
        if (const auto refusal = reportPendingSerial(*db, positional[1], positional[2]))
            return fail(*refusal);
        out() << "pending serial " << positional[2] << " reported for " << positional[1] << Qt::endl;
        return 0;
    }
    return fail(u"unknown command "_s + command + u" (see --help)"_s);
}

} // namespace zelk::standin
