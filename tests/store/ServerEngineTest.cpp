#include "Database.h"

#include "DataLocation.h"
#include "ServerAddress.h"
#include "TestDatabase.h"

#include <QRegularExpression>
#include <QTest>

// Reaching the data on a PostgreSQL server: the address in the ini, and why a server is refused.
class ServerEngineTest : public QObject {
    Q_OBJECT

private slots:
    void addressReadsTheIniLine_data();
    void addressReadsTheIniLine();
    void unreachableServerIsNamedWithItsReason();
    void refusalSaysWhy_data();
    void refusalSaysWhy();
    void emptyDatabaseIsSetUpAllOrNothing();
    void runningNumberGivenTwiceIsNamedNotRefused();
    void olderServerGetsTheIndexesOfFoldedNames_data();
    void olderServerGetsTheIndexesOfFoldedNames();
    void olderServerOpenedForTheStartIsCompletedWhenItMayWait_data();
    void olderServerOpenedForTheStartIsCompletedWhenItMayWait();
    void statementsArePreparedWhenTheyComeAgain_data();
    void statementsArePreparedWhenTheyComeAgain();
    void preparedStatementsStayFewAndFollowTheirTables();
    void sortsHaveRoomInMemory_data();
    void sortsHaveRoomInMemory();
};

void ServerEngineTest::addressReadsTheIniLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    const QString me = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    QTest::newRow("server and database") << "postgresql://server.bauamt.local/zlv"
                                         << "zlv auf server.bauamt.local|" + me + "|";
    QTest::newRow("user, port, parameters")
        << " postgres://anna@server:5433/zlv?sslmode=require&application_name=Kasse 2"
        << "zlv auf server:5433|anna|sslmode='require',application_name='Kasse 2'";
    QTest::newRow("socket folder as host") << "postgresql:///zlv?host=/run/postgresql&user=o'neill"
                                           << "zlv auf /run/postgresql|o'neill|";
    QTest::newRow("password in the address") << "postgresql://anna:geheim@server/zlv"
                                             << "invalid: ~/.pgpass";
    QTest::newRow("password as parameter") << "postgresql://server/zlv?password=geheim"
                                           << "invalid: ~/.pgpass";
    QTest::newRow("no database") << "postgresql://server"
                                 << "invalid: nennt keine Datenbank";
    QTest::newRow("encoded name hides a password")
        << "postgresql://server/zlv?sslmode%3Ddisable%20password=x"
        << "invalid: unbekannten Parameter „sslmode=disable password“";
    QTest::newRow("misspelt name") << "postgresql://server/zlv?sslmod=require"
                                   << "invalid: unbekannten Parameter „sslmod“";
    QTest::newRow("key password as parameter") << "postgresql://server/zlv?sslpassword=geheim"
                                               << "invalid: ~/.pgpass";
    QTest::newRow("encoded value decoded once")
        << "postgresql://server/zlv?options=-csearch_path%3Dzlv%2520alt&target_session_attrs=read-write"
        << "zlv auf server|" + me + "|options='-csearch_path=zlv%20alt',target_session_attrs='read-write'";
}

void ServerEngineTest::addressReadsTheIniLine() {
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QVERIFY(DataLocation::isServer(line));
    const ServerAddress address = ServerAddress::parse(line);
    if (!address.isValid())
        QVERIFY2(expected.startsWith("invalid: ") && address.problem().contains(expected.mid(9)),
                 qPrintable(address.problem()));
    else
        QCOMPARE(address.place() + u'|' + address.user + u'|' + address.options.join(u','), expected);
}

void ServerEngineTest::unreachableServerIsNamedWithItsReason() {
    Database::OpenFailure failure = Database::OpenFailure::None;
    QString message;
    QVERIFY(!Database::open("postgresql://127.0.0.1:1/zlv?connect_timeout=2", &failure, &message));
    QCOMPARE(failure, Database::OpenFailure::Unreachable);
    QVERIFY2(message.contains("zlv auf 127.0.0.1:1") && message.contains("nicht erreichbar"),
             qPrintable(message));
}

void ServerEngineTest::refusalSaysWhy_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("change");
    QTest::addColumn<Database::OpenFailure>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("database missing")
        << "^postgresql:///[^?]*"
        << "postgresql:///zt_no_such_database"
        << "" << Database::OpenFailure::DatabaseMissing << "gibt es die Datenbank zt_no_such_database nicht";
    QTest::newRow("login refused") << "user=[^&]*"
                                   << "user=zt_nobody"
                                   << "" << Database::OpenFailure::LoginRefused
                                   << "Anmeldung als zt_nobody abgelehnt";
    QTest::newRow("other tables") << ""
                                  << ""
                                  << "DROP TABLE tblProjekt; CREATE TABLE kunden (id integer)"
                                  << Database::OpenFailure::ForeignSchema
                                  << "es fehlt die Tabelle tblProjekt";
    QTest::newRow("a field missing") << ""
                                     << ""
                                     << "ALTER TABLE tblFirma DROP COLUMN Ort"
                                     << Database::OpenFailure::ForeignSchema << "fehlt das Feld Ort";
}

void ServerEngineTest::refusalSaysWhy() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, change);
    QFETCH(Database::OpenFailure, failure);
    QFETCH(QString, reason);
    if (TestDatabase::requestedEngine() != TestDatabase::Engine::Server)
        QSKIP("needs the server");
    TestDatabase server(TestDatabase::Engine::Server);
    if (!change.isEmpty())
        server.exec(change);
    QString location = server.path();
    if (!from.isEmpty())
        location.replace(QRegularExpression(from), to);

    Database::OpenFailure found = Database::OpenFailure::None;
    QString message;
    QVERIFY(!Database::open(location, &found, &message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(found, failure);
}

void ServerEngineTest::emptyDatabaseIsSetUpAllOrNothing() {
    if (TestDatabase::requestedEngine() != TestDatabase::Engine::Server)
        QSKIP("needs the server");
    TestDatabase empty(TestDatabase::Engine::Server, false);
    Database::OpenFailure failure = Database::OpenFailure::None;
    QVERIFY(!Database::open(empty.path(), &failure));
    QCOMPARE(failure, Database::OpenFailure::Empty);

    QString message;
    QVERIFY2(Database::create(empty.path(), &message), qPrintable(message));
    const std::unique_ptr<Database> db = Database::open(empty.path(), nullptr, &message);
    QVERIFY2(db, qPrintable(message));
    QVERIFY(db->exec("INSERT INTO tblNachtrag (NID) VALUES (1)"));
    QVERIFY(!Database::create(empty.path(), &message));
    QVERIFY2(message.contains("nicht leer"), qPrintable(message));
}

// On both engines: an older database whose bookings repeat a running number in a project opens and names
// them; once they are mended, opening guards the numbers.
void ServerEngineTest::runningNumberGivenTwiceIsNamedNotRefused() {
    TestDatabase older;
    older.exec("DROP INDEX uxBuchungProjektPID");
    older.exec("INSERT INTO tblBuchung (PID, ProjektID) VALUES (7, '3'), (7, ' 3'), (7, '3'), (8, '3'), "
               "(7, '4'), (2, '12'), (2, '12'), (NULL, '3'), (NULL, '3')");
    QVERIFY(older.reopen());
    QCOMPARE(
        older.db().notices(),
        QStringList("Laufende Nummern sind in einem Projekt mehrfach vergeben: Projekt 12: Nr. 2 (2-mal); "
                    "Projekt 3: Nr. 7 (3-mal). Bis sie berichtigt sind, schützt die Datenbank die "
                    "laufenden Nummern nicht gegen doppelte Vergabe."));
    older.exec("DELETE FROM tblBuchung WHERE PID IN (2, 7) AND ProjektID <> '4'");
    QVERIFY(older.reopen());
    QCOMPARE(older.db().notices(), QStringList());
    QVERIFY(!older.db().exec("INSERT INTO tblBuchung (PID, ProjektID) VALUES (8, ' 3 ')"));
}

void ServerEngineTest::olderServerGetsTheIndexesOfFoldedNames_data() {
    QTest::addColumn<QString>("index");
    QTest::newRow("bookings") << "ixBuchungProjektFirmaGefaltet";
    QTest::newRow("orders and supplements") << "ixNachtragProjektFirmaGefaltet";
    QTest::newRow("bookings of all projects") << "ixBuchungFirmaGefaltet";
    QTest::newRow("orders and supplements of all projects") << "ixNachtragFirmaGefaltet";
}

// A company's rows, of a project or of all, are found through the server's indexes of the folded names; a
// server set up by an older version gets them when the program opens it.
void ServerEngineTest::olderServerGetsTheIndexesOfFoldedNames() {
    if (TestDatabase::requestedEngine() != TestDatabase::Engine::Server)
        QSKIP("needs the server");
    QFETCH(QString, index);
    TestDatabase older(TestDatabase::Engine::Server);
    const QString present =
        "SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = lower(?)";
    QCOMPARE(older.scalar(present, {index}), "1");
    older.exec("DROP INDEX " + index);
    QCOMPARE(older.scalar(present, {index}), "0");
    QVERIFY(older.reopen());
    QCOMPARE(older.scalar(present, {index}), "1");
    QCOMPARE(older.db().notices(), QStringList());
}

void ServerEngineTest::olderServerOpenedForTheStartIsCompletedWhenItMayWait_data() {
    QTest::addColumn<bool>("tableMissing");
    QTest::newRow("only a trigger missing: after the first frame") << false;
    QTest::newRow("a table missing too: at once") << true;
}

// Opened for the start, a database that lacks only a trigger is completed by finishOpening(); one that
// lacks a table is completed at once, and wholly: the table added, the trigger too.
void ServerEngineTest::olderServerOpenedForTheStartIsCompletedWhenItMayWait() {
    if (TestDatabase::requestedEngine() != TestDatabase::Engine::Server)
        QSKIP("needs the server");
    QFETCH(bool, tableMissing);
    TestDatabase older(TestDatabase::Engine::Server);
    const QString triggers = "SELECT count(*) FROM pg_trigger WHERE tgname = 'zlv_changed' AND tgrelid = "
                             "to_regclass('tblFirma')";
    older.exec("DROP TRIGGER zlv_changed ON tblFirma");
    if (tableMissing)
        older.exec("DROP TABLE tblUStIdNr");
    QString message;
    const std::unique_ptr<Database> start = Database::open(
        older.path(), nullptr, &message, Database::defaultBusyTimeoutMs(), Database::Purpose::Start);
    QVERIFY2(start, qPrintable(message));
    QCOMPARE(start->openingFinished(), tableMissing);
    QCOMPARE(older.scalar(triggers), tableMissing ? "1" : "0");
    QVERIFY(start->finishOpening(&message));
    QVERIFY(start->openingFinished());
    QCOMPARE(older.scalar(triggers), "1");
    QCOMPARE(older.scalar("SELECT to_regclass('tblUStIdNr') IS NOT NULL"), "true");
}

void ServerEngineTest::statementsArePreparedWhenTheyComeAgain_data() {
    QTest::addColumn<int>("runs");
    QTest::addColumn<qint64>("prepared");
    QTest::newRow("once: in one exchange, unprepared") << 1 << qint64(0);
    QTest::newRow("again: prepared") << 2 << qint64(1);
    QTest::newRow("a third time: the same") << 3 << qint64(1);
}

// A statement read once, as most of opening's are, costs one exchange with the server; one that comes
// again is prepared, once.
void ServerEngineTest::statementsArePreparedWhenTheyComeAgain() {
    if (TestDatabase::requestedEngine() != TestDatabase::Engine::Server)
        QSKIP("needs the server");
    QFETCH(int, runs);
    QFETCH(qint64, prepared);
    TestDatabase server;
    Database& db = server.db();
    const QString sql = QStringLiteral("SELECT 40 + CAST(? AS integer)");
    for (int run = 0; run < runs; ++run) {
        qint64 sum = 0;
        QVERIFY(db.read(sql, {2}, [&](const DatabaseRow& row) { sum = row.rowNumber(0); }));
        QCOMPARE(sum, qint64(42));
    }
    qint64 found = -1;
    QVERIFY(db.read("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%40 + CAST($1%'", {},
                    [&](const DatabaseRow& row) { found = row.rowNumber(0); }));
    QCOMPARE(found, prepared);
}

// A server prepares each statement that comes again once per connection: only so many stay prepared, the
// oldest going first, and one whose table changed shape under it is prepared anew.
void ServerEngineTest::preparedStatementsStayFewAndFollowTheirTables() {
    if (TestDatabase::requestedEngine() != TestDatabase::Engine::Server)
        QSKIP("needs the server");
    TestDatabase server;
    Database& db = server.db();
    const auto number = [&](const QString& sql, const QVariantList& values = {}) {
        qint64 found = -1;
        db.read(sql, values, [&](const DatabaseRow& row) { found = row.rowNumber(0); });
        return found;
    };
    constexpr int kStatements = 450;
    for (int i = 0; i < kStatements; ++i) {
        for (int run = 0; run < 2; ++run)
            QCOMPARE(number(QStringLiteral("SELECT %1 + CAST(? AS integer)").arg(i), {1}), i + 1);
    }
    QCOMPARE(number("SELECT 0 + CAST(? AS integer)", {5}), 5);
    const qint64 prepared = number("SELECT count(*) FROM pg_prepared_statements");
    QVERIFY2(prepared > 0 && prepared < kStatements, qPrintable(QString::number(prepared)));

    server.exec("CREATE TABLE tblProbe (a integer)");
    server.exec("INSERT INTO tblProbe (a) VALUES (7)");
    QCOMPARE(number("SELECT * FROM tblProbe"), 7);
    QCOMPARE(number("SELECT * FROM tblProbe"), 7);
    server.execElsewhere("ALTER TABLE tblProbe ADD COLUMN b integer");
    // The server refuses the outdated plan once at most.
    db.read("SELECT * FROM tblProbe", {}, [](const DatabaseRow&) {});
    QCOMPARE(number("SELECT * FROM tblProbe"), 7);
}

void ServerEngineTest::sortsHaveRoomInMemory_data() {
    QTest::addColumn<QString>("serverRoom");
    QTest::addColumn<QString>("room");
    QTest::newRow("the server's default") << QString() << "64MB";
    QTest::newRow("less, raised") << "1MB"
                                  << "64MB";
    QTest::newRow("more, kept") << "128MB"
                                << "128MB";
}

// A connection sorts a project's bookings in memory, or in the larger room the server gives.
void ServerEngineTest::sortsHaveRoomInMemory() {
    if (TestDatabase::requestedEngine() != TestDatabase::Engine::Server)
        QSKIP("needs the server");
    QFETCH(QString, serverRoom);
    QFETCH(QString, room);
    TestDatabase server;
    QString location = server.path();
    if (!serverRoom.isEmpty())
        location.replace("options=", "options=-cwork_mem%3D" + serverRoom + "%20");
    QString message;
    const std::unique_ptr<Database> db = Database::open(location, nullptr, &message);
    QVERIFY2(db, qPrintable(message));
    QString shown;
    QVERIFY(db->read("SELECT current_setting('work_mem')", {},
                     [&](const DatabaseRow& row) { shown = row.text(0); }));
    QCOMPARE(shown, room);
}

QTEST_GUILESS_MAIN(ServerEngineTest)
#include "ServerEngineTest.moc"
