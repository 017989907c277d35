// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// "Imprimer" against a real print scheduler: a cupsd of the test's own, with its own configuration,
// socket and spool, whose queues write to a file device and keep every job's document. Each row
// makes one destination the default as a user would and checks the document the scheduler got:
// its page size, where the window image lies on it, and the options the job carries.
#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "calcframe/Unit1_Inter_1b.h"
#include "calcframe/application.h"
#include "concrete_mix/Unit1.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using namespace calcframe;

namespace {

// The smallest calculator: the frame and one field.
class PrintedForm : public TForm1 {
public:
    PrintedForm()
        : TForm1(korvane_test::TestFrame(QStringLiteral("Calculatrice d'essai"), QStringLiteral("Première ligne\rseconde ligne")))
    {
        FinishCreate({AddField(QStringLiteral("EditX"), QStringLiteral("Shape2"), QPoint(230, 6),
                               QRect(230, 19, 33, 1), QStringLiteral("1"))});
    }
    void Button1Click() override { SetResultText(QStringLiteral("Il faut 12,50 kg de ciment, soit 1 sac de 25 kg.")); }
};

bool Listening(const QByteArray& socketPath)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// The job's attribute as text ("media=na_legal_8.5x14in"), asked of the scheduler.
QString JobAttribute(int job, const char* name)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const std::unique_ptr<ipp_t, void (*)(ipp_t*)> response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"),
                                                             &ippDelete);
    if (!response)
        return QStringLiteral("(no answer: %1)").arg(QString::fromUtf8(cupsLastErrorString()));
    ipp_attribute_t* attr = ippFindAttribute(response.get(), name, IPP_TAG_ZERO);
    if (!attr)
        return QString::fromLatin1(name) + QStringLiteral(" (none)");
    char value[1024];
    ippAttributeString(attr, value, sizeof value);
    return QString::fromLatin1(name) + QLatin1Char('=') + QString::fromUtf8(value);
}

// What a tool writes when it succeeds; nothing when it fails.
std::optional<QString> Output(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Every job the scheduler listening on socket knows, finished or not: job id to job state.
QMap<int, int> Jobs(const QByteArray& socket)
{
    QMap<int, int> jobs;
    const std::unique_ptr<http_t, void (*)(http_t*)> http(
        httpConnect2(socket.constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr), &httpClose);
    if (!http)
        return {{0, -1}};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 0);
    static const char* const kWanted[] = {"job-id", "job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    const std::unique_ptr<ipp_t, void (*)(ipp_t*)> response(cupsDoRequest(http.get(), request, "/"), &ippDelete);
    if (!response)
        return {{0, -1}};
    int id = 0;
    for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr; attr = ippNextAttribute(response.get())) {
        const char* name = ippGetName(attr);
        if (name && !std::strcmp(name, "job-id"))
            id = ippGetInteger(attr, 0);
        else if (name && !std::strcmp(name, "job-state"))
            jobs.insert(id, ippGetInteger(attr, 0));
    }
    return jobs;
}

// The jobs made since before was taken that the scheduler still means to print (not cancelled,
// aborted or completed), as "id:state".
QStringList NewJobsLeft(const QMap<int, int>& before, const QByteArray& socket)
{
    QStringList left;
    const QMap<int, int> now = Jobs(socket);
    for (auto it = now.begin(); it != now.end(); ++it)
        if (!before.contains(it.key()) && it.value() < IPP_JSTATE_CANCELED)
            left << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return left;
}

// How far apart two pictures of the same size are: the root mean square of their channels'
// differences, 0 (the same) to 1.
double Rmse(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    return std::sqrt(sum / (3.0 * a.width() * a.height())) / 255.0;
}

// Where something is drawn on a page rendered at 72 pixels per inch (one pixel per point).
QRect InkedRect(const QImage& page)
{
    QRect inked;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 250)
                inked |= QRect(x, y, 1, 1);
    return inked;
}

}  // namespace

class PrintSchedulerTest : public QObject {
    Q_OBJECT

    korvane_test::MessageBoxRecorder messages_;
    QTemporaryDir own_;
    QProcess cupsd_;
    QByteArray socketPath_;
    // A print service that stops answering (silent_print_service.py), when a case starts one.
    QProcess standIn_;

    // Starts the stand-in service in mode ("silent", "stall", "hush") on a socket of its own; its
    // address.
    QByteArray StartStandIn(const QString& mode, const QString& folder)
    {
        const QByteArray socket = QFile::encodeName(QDir(folder).filePath(QStringLiteral("silent.sock")));
        standIn_.setProcessChannelMode(QProcess::SeparateChannels);
        standIn_.setReadChannel(QProcess::StandardOutput);
        standIn_.start(QStringLiteral("python3"), {QFINDTESTDATA("silent_print_service.py"), mode,
                                                  QFile::decodeName(socket), QFile::decodeName(socketPath_)});
        if (!standIn_.waitForStarted())
            return {};
        if (!QTest::qWaitFor([&] { return Listening(socket) || standIn_.state() == QProcess::NotRunning; }, 30000))
            return {};
        return standIn_.state() == QProcess::Running ? socket : QByteArray();
    }

    void SetVariable(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // Runs a CUPS command-line tool against the test's scheduler. The administration tools
    // (lpadmin, cupsdisable, cupsreject) lie in /usr/sbin, which a normal user's PATH lacks.
    void Run(const QString& program, const QStringList& arguments)
    {
        QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(path.isEmpty() ? program : path, arguments);
        QVERIFY2(tool.waitForFinished(60000), qPrintable(program));
        const QByteArray output = tool.readAll();
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 qPrintable(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                            QString::fromLocal8Bit(output)));
    }

    QStringList SpooledDocuments() const
    {
        return QDir(own_.filePath(QStringLiteral("spool"))).entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name);
    }

    // The one document spooled since `before` was listed; empty when there is none or more than one.
    QString NewSpooledDocument(const QStringList& before) const
    {
        QStringList added = SpooledDocuments();
        for (const QString& name : before)
            added.removeOne(name);
        return added.size() == 1 ? own_.filePath(QStringLiteral("spool/") + added[0]) : QString();
    }

    // Starts a scheduler of the test's own in root, with no queue; socket is where it listens.
    void StartScheduler(const QString& root, QProcess& cupsd, QByteArray& socket)
    {
        for (const char* folder : {"conf", "spool", "cache", "state", "log"})
            QVERIFY(QDir(root).mkpath(QLatin1String(folder)));
        const QString conf = QDir(root).filePath(QStringLiteral("conf"));
        socket = QFile::encodeName(QDir(root).filePath(QStringLiteral("cups.sock")));
        QVERIFY2(socket.size() < int(sizeof(sockaddr_un::sun_path)), socket.constData());

        QFile cupsdConf(conf + QStringLiteral("/cupsd.conf"));
        QVERIFY(cupsdConf.open(QIODevice::WriteOnly));
        cupsdConf.write("Listen " + socket +
                        "\n"
                        "LogLevel warn\n"
                        "PreserveJobFiles Yes\n"
                        "PreserveJobHistory Yes\n"
                        "WebInterface No\n"
                        "Browsing No\n"
                        "DefaultAuthType None\n"
                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        cupsdConf.close();
        QFile filesConf(conf + QStringLiteral("/cups-files.conf"));
        QVERIFY(filesConf.open(QIODevice::WriteOnly));
        const auto in = [&](const char* folder) {
            return QFile::encodeName(QDir(root).filePath(QLatin1String(folder)));
        };
        filesConf.write("FileDevice Yes\n"
                        "Sandboxing Relaxed\n"
                        "ServerRoot " + QFile::encodeName(conf) + "\n"
                        "RequestRoot " + in("spool") + "\n"
                        "TempDir " + in("spool") + "\n"
                        "CacheDir " + in("cache") + "\n"
                        "StateDir " + in("state") + "\n"
                        "AccessLog " + in("log") + "/access_log\n"
                        "ErrorLog " + in("log") + "/error_log\n"
                        "PageLog " + in("log") + "/page_log\n");
        filesConf.close();

        // The scheduler gets nothing of the tester's print settings.
        QProcessEnvironment schedulerEnvironment;
        schedulerEnvironment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        cupsd.setProcessEnvironment(schedulerEnvironment);
        cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
        cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                    {QStringLiteral("-f"), QStringLiteral("-c"), conf + QStringLiteral("/cupsd.conf"),
                     QStringLiteral("-s"), conf + QStringLiteral("/cups-files.conf")});
        QVERIFY2(cupsd.waitForStarted(), qPrintable(cupsd.errorString()));
        // Listening is a state it enters once and keeps; a scheduler that stops ends the wait too.
        QVERIFY(QTest::qWaitFor([&] { return Listening(socket) || cupsd.state() == QProcess::NotRunning; },
                                30000));
        QVERIFY2(cupsd.state() == QProcess::Running, "cupsd stopped; see its error_log");
    }

private slots:
    void initTestCase()
    {
        Application().Initialize();
        QVERIFY(own_.isValid());
        StartScheduler(own_.path(), cupsd_, socketPath_);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QDir(own_.path()).mkpath(QStringLiteral("home")));
        QVERIFY(QDir(own_.path()).mkpath(QStringLiteral("client")));
        const auto in = [&](const char* folder) { return QFile::encodeName(own_.filePath(QLatin1String(folder))); };

        // This process, its tools and the print module talk to that scheduler only, with print
        // settings of the test's own.
        qputenv("CUPS_SERVER", socketPath_);
        qputenv("CUPS_SERVERROOT", in("client"));
        qputenv("HOME", in("home"));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");

        const QString office = QFINDTESTDATA("data/office.ppd");
        QVERIFY(!office.isEmpty());
        const QString pdfDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        QVERIFY2(QFile::exists(pdfDriver), "printer-driver-cups-pdf is not installed");
        struct Queue {
            const char* name;
            QString ppd;
            QStringList options;
        };
        const Queue queues[] = {
            {"bureau", office, {QStringLiteral("PageSize=Letter")}},
            {"a4", office, {QStringLiteral("PageSize=A4")}},
            {"a5", office, {QStringLiteral("PageSize=A5"), QStringLiteral("orientation-requested-default=4")}},
            {"legal", office, {QStringLiteral("PageSize=Legal")}},
            {"pdf", pdfDriver, {QStringLiteral("PageSize=Letter")}},
        };
        for (const Queue& queue : queues) {
            QStringList arguments{QStringLiteral("-p"), QLatin1String(queue.name), QStringLiteral("-E"),
                                  QStringLiteral("-v"), QStringLiteral("file:///dev/null"), QStringLiteral("-P"),
                                  queue.ppd};
            for (const QString& option : queue.options)
                arguments << QStringLiteral("-o") << option;
            Run(QStringLiteral("lpadmin"), arguments);
            if (QTest::currentTestFailed())
                return;
        }
        // The user's own instance of the office printer, made their default.
        Run(QStringLiteral("lpoptions"), {QStringLiteral("-p"), QStringLiteral("bureau/brouillon"), QStringLiteral("-o"),
                                          QStringLiteral("media=Legal"), QStringLiteral("-o"),
                                          QStringLiteral("sides=two-sided-long-edge")});
        Run(QStringLiteral("lpoptions"), {QStringLiteral("-d"), QStringLiteral("bureau/brouillon")});
    }

    void cleanupTestCase()
    {
        TForm1::SetPrintBackend(nullptr);
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            cupsd_.waitForFinished(30000);
        }
    }

    void init() { messages_.boxes.clear(); }

    void cleanup()
    {
        if (standIn_.state() != QProcess::NotRunning) {
            standIn_.kill();
            standIn_.waitForFinished(30000);
        }
        qputenv("CUPS_SERVER", socketPath_);
        qputenv("CUPS_SERVERROOT", QFile::encodeName(own_.filePath(QStringLiteral("client"))));
        qputenv("HOME", QFile::encodeName(own_.filePath(QStringLiteral("home"))));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

    void printsTheWholeWindowOnEachDestinationsOwnPaper_data()
    {
        QTest::addColumn<QByteArray>("printer");  // PRINTER; null: unset
        QTest::addColumn<QByteArray>("lpdest");   // LPDEST; null: unset
        QTest::addColumn<QSize>("page");          // points
        QTest::addColumn<QMargins>("margins");    // the printable area's, points, as the content sees them
        QTest::addColumn<QStringList>("job");     // attributes the job carries
        const QByteArray unset;
        QTest::newRow("Letter (PPD)") << QByteArray("bureau") << unset << QSize(612, 792) << QMargins(18, 18, 18, 36)
                                      << QStringList{QStringLiteral("job-name=Calculatrice d'essai"),
                                                     QStringLiteral("sides (none)")};
        QTest::newRow("A4 by LPDEST") << unset << QByteArray("a4") << QSize(595, 842) << QMargins(18, 18, 18, 36)
                                      << QStringList();
        // Landscape turns the content anticlockwise: its left margin is the sheet's bottom one (40),
        // its top the sheet's left (12), its right the sheet's top (20), its bottom the sheet's right.
        QTest::newRow("A5 landscape") << QByteArray("a5") << unset << QSize(595, 420) << QMargins(40, 12, 20, 12)
                                      << QStringList();
        QTest::newRow("instance by PRINTER") << QByteArray("bureau/brouillon") << unset << QSize(612, 1008)
                                             << QMargins(18, 18, 18, 36)
                                             << QStringList{QStringLiteral("media=Legal"),
                                                            QStringLiteral("sides=two-sided-long-edge")};
        QTest::newRow("instance by the lpoptions default") << unset << unset << QSize(612, 1008)
                                                           << QMargins(18, 18, 18, 36)
                                                           << QStringList{QStringLiteral("media=Legal"),
                                                                          QStringLiteral("sides=two-sided-long-edge")};
        QTest::newRow("borderless Letter (PDF printer)") << QByteArray("pdf") << unset << QSize(612, 792)
                                                         << QMargins(0, 0, 0, 0) << QStringList();
        QTest::newRow("Legal") << QByteArray("legal") << unset << QSize(612, 1008) << QMargins(18, 18, 18, 36)
                               << QStringList();
    }
    void printsTheWholeWindowOnEachDestinationsOwnPaper()
    {
        QFETCH(QByteArray, printer);
        QFETCH(QByteArray, lpdest);
        QFETCH(QSize, page);
        QFETCH(QMargins, margins);
        QFETCH(QStringList, job);
        SetVariable("PRINTER", printer);
        SetVariable("LPDEST", lpdest);
        TForm1::SetPrintBackend(MakePrintModuleBackend(KORVANE_PRINT_MODULE));
        const QStringList before = SpooledDocuments();

        PrintedForm form;
        form.show();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("L'impression a été lancée.")});

        // The scheduler has the document as it was sent.
        const QString document = NewSpooledDocument(before);
        QVERIFY2(!document.isEmpty(), "not exactly one document was spooled");
        QFile file(document);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf));
        QVERIFY(box.hasMatch());
        QVERIFY2(qAbs(box.captured(1).toDouble() - page.width()) < 1 && qAbs(box.captured(2).toDouble() - page.height()) < 1,
                 qPrintable(box.captured(0)));

        // What the page shows: the window image from the top-left corner of the printable area,
        // wholly inside it, at the window's proportions, filling its width or its height.
        QProcess render;
        const QString picture = own_.filePath(QStringLiteral("page"));
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                  QStringLiteral("-singlefile"), document, picture});
        QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
        const QImage shown(picture + QStringLiteral(".png"));
        QVERIFY(!shown.isNull());
        const QRect area = QRect(QPoint(0, 0), page).marginsRemoved(margins);
        const QRect inked = InkedRect(shown);
        const QString where = QStringLiteral("image at %1,%2 %3x%4, printable area %5,%6 %7x%8")
                                  .arg(inked.x()).arg(inked.y()).arg(inked.width()).arg(inked.height())
                                  .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        // The renderer may touch one more pixel where an edge falls within one.
        QVERIFY2(area.marginsAdded(QMargins(1, 1, 1, 1)).contains(inked), qPrintable(where));
        QVERIFY2(inked.x() - area.x() <= 1 && inked.y() - area.y() <= 1, qPrintable(where));
        QVERIFY2(qAbs(area.right() - inked.right()) <= 1 || qAbs(area.bottom() - inked.bottom()) <= 1,
                 qPrintable(where));
        QVERIFY2(qAbs(double(inked.width()) / inked.height() - 399.0 / 337.0) < 0.02, qPrintable(where));

        // The job carries the destination's options.
        const int id = QFileInfo(document).fileName().mid(1, 5).toInt();
        for (const QString& expected : job) {
            const QString name = expected.section(QLatin1Char('='), 0, 0).section(QLatin1Char(' '), 0, 0);
            QCOMPARE(JobAttribute(id, name.toLatin1().constData()), expected);
        }
    }

    void aQueueThatTakesNoJobIsReported_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("tool");    // what the administrator ran on it
        QTest::addColumn<QString>("reason");  // the reason they gave, if any
        QTest::addColumn<QString>("shown");
        QTest::newRow("rejecting") << "ferme" << "cupsreject" << QString()
                                   << "L'imprimante « ferme » n'accepte pas de travaux d'impression.";
        QTest::newRow("stopped") << "arrete" << "cupsdisable" << QString()
                                 << "L'imprimante « arrete » est arrêtée.";
        QTest::newRow("rejecting, with a reason")
            << "fermee" << "cupsreject" << "Déménagement du bureau"
            << "L'imprimante « fermee » n'accepte pas de travaux d'impression : Déménagement du bureau.";
        QTest::newRow("stopped, with a reason") << "bloquee" << "cupsdisable" << "Bourrage papier"
                                                << "L'imprimante « bloquee » est arrêtée : Bourrage papier.";
    }
    void aQueueThatTakesNoJobIsReported()
    {
        QFETCH(QString, queue);
        QFETCH(QString, tool);
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                        QStringLiteral("file:///dev/null"), QStringLiteral("-P"),
                                        QFINDTESTDATA("data/office.ppd")});
        Run(tool, reason.isEmpty() ? QStringList{queue} : QStringList{QStringLiteral("-r"), reason, queue});
        SetVariable("PRINTER", queue.toLatin1());
        TForm1::SetPrintBackend(MakePrintModuleBackend(KORVANE_PRINT_MODULE));
        const QStringList before = SpooledDocuments();
        PrintedForm form;
        form.show();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{shown});
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(SpooledDocuments(), before);
    }

    // Each reason a page cannot go is told in its own words, soon, and leaves no job behind.
    void eachFaultIsToldWithItsCause_data()
    {
        QTest::addColumn<QString>("service");      // "scheduler", "empty", "absent", or a stand-in's mode
        QTest::addColumn<QByteArray>("printer");   // PRINTER; null: unset
        QTest::addColumn<QByteArray>("lpdest");    // LPDEST; null: unset
        QTest::addColumn<QByteArray>("lpoptions"); // the user's and system's lpoptions; null: the test's own
        QTest::addColumn<QString>("shown");        // %1: the service's address
        const QByteArray unset;
        QTest::newRow("no printer installed") << "empty" << unset << unset << QByteArray("")
                                              << "Aucune imprimante n'est installée.";
        QTest::newRow("printers, no default") << "scheduler" << unset << unset << QByteArray("")
                                              << "Aucune imprimante par défaut n'est actuellement sélectionnée.";
        QTest::newRow("PRINTER names no printer")
            << "scheduler" << QByteArray("korvane-absente") << unset << unset
            << "L'imprimante « korvane-absente » choisie par la variable PRINTER n'existe pas.";
        QTest::newRow("LPDEST names no printer, over PRINTER")
            << "scheduler" << QByteArray("bureau") << QByteArray("absente") << unset
            << "L'imprimante « absente » choisie par la variable LPDEST n'existe pas.";
        QTest::newRow("lpoptions names no printer")
            << "scheduler" << unset << unset << QByteArray("Default disparue/brouillon sides=one-sided\n")
            << "L'imprimante par défaut « disparue/brouillon » choisie avec lpoptions n'existe pas.";
        QTest::newRow("no service")
            << "absent" << QByteArray("bureau") << unset << unset
            << "Le service d'impression « %1 » ne peut pas être joint : aucun service n'y répond.";
        QTest::newRow("a service that never answers")
            << "silent" << QByteArray("bureau") << unset << unset
            << "Le service d'impression « %1 » n'a pas répondu à temps.";
        QTest::newRow("a service that stops answering once the document starts")
            << "stall" << QByteArray("bureau") << unset << unset
            << "Le service d'impression « %1 » n'a pas répondu à temps.";
        // Nothing sent afterwards reaches the service: a job made before the document could not be
        // cancelled.
        QTest::newRow("a service that stops answering anything once the document starts")
            << "hush" << QByteArray("bureau") << unset << unset
            << "Le service d'impression « %1 » n'a pas répondu à temps.";
    }
    void eachFaultIsToldWithItsCause()
    {
        QFETCH(QString, service);
        QFETCH(QByteArray, printer);
        QFETCH(QByteArray, lpdest);
        QFETCH(QByteArray, lpoptions);
        QFETCH(QString, shown);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess empty;
        const auto stopEmpty = qScopeGuard([&] {
            if (empty.state() != QProcess::NotRunning) {
                empty.terminate();
                empty.waitForFinished(30000);
            }
        });
        QByteArray server = socketPath_;
        if (service == QLatin1String("empty")) {
            StartScheduler(folder.path(), empty, server);
            if (QTest::currentTestFailed())
                return;
        } else if (service == QLatin1String("absent")) {
            server = QFile::encodeName(folder.filePath(QStringLiteral("absent.sock")));
        } else if (service != QLatin1String("scheduler")) {
            server = StartStandIn(service, folder.path());
            QVERIFY(!server.isEmpty());
        }
        qputenv("CUPS_SERVER", server);
        if (!lpoptions.isNull()) {
            // As the user's and as the system's (root reads only the latter).
            QVERIFY(QDir(folder.path()).mkpath(QStringLiteral(".cups")));
            for (const QString& name : {QStringLiteral(".cups/lpoptions"), QStringLiteral("lpoptions")}) {
                QFile file(folder.filePath(name));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(lpoptions);
            }
            qputenv("HOME", QFile::encodeName(folder.path()));
            qputenv("CUPS_SERVERROOT", QFile::encodeName(folder.path()));
        }
        SetVariable("PRINTER", printer);
        SetVariable("LPDEST", lpdest);
        TForm1::SetPrintBackend(MakePrintModuleBackend(KORVANE_PRINT_MODULE));
        const QStringList before = SpooledDocuments();
        const QMap<int, int> jobs = Jobs(socketPath_);

        PrintedForm form;
        form.show();
        QElapsedTimer told;
        told.start();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        const qint64 ms = told.elapsed();
        qInfo("%s: told after %lld ms", QTest::currentDataTag(), ms);
        if (shown.contains(QLatin1String("%1")))
            shown = shown.arg(QFile::decodeName(server));
        QCOMPARE(messages_.Texts(), QStringList{shown});
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::Critical);
        // Told within a few request timeouts, not libcups' minute (a bound for a loaded machine).
        QVERIFY2(ms < 45000, qPrintable(QString::number(ms)));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // No job is left behind: none was made, or the one made was cancelled.
        QCOMPARE(SpooledDocuments(), before);
        QCOMPARE(NewJobsLeft(jobs, socketPath_), QStringList());
    }

    // The page of a calculator after a calculation is the window drawn for paper: text that can be
    // found and read, no picture of the screen, and at the window's own size it is the window
    // (with the field's selection and the button's focus ring).
    void thePageIsTheWindowInVectorsAndText()
    {
        SetVariable("PRINTER", "pdf");
        TForm1::SetPrintBackend(MakePrintModuleBackend(KORVANE_PRINT_MODULE));
        const QStringList before = SpooledDocuments();
        concrete_mix::TForm1 form;
        form.show();
        form.EditVol->setFocus();
        form.EditVol->selectAll();
        QTest::keyClicks(form.EditVol, QStringLiteral("2,5"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        const QString result = form.ResultText().simplified();
        QVERIFY2(result.contains(QStringLiteral("ciment")), qPrintable(result));
        form.EditVol->setFocus();
        form.EditVol->selectAll();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("L'impression a été lancée.")});
        const QString document = NewSpooledDocument(before);
        QVERIFY2(!document.isEmpty(), "not exactly one document was spooled");
        qInfo("page: %lld bytes", QFileInfo(document).size());

        // No image at all: pdfimages lists its two heading lines only.
        const std::optional<QString> images = Output(QStringLiteral("pdfimages"), {QStringLiteral("-list"), document});
        QVERIFY(images);
        QCOMPARE(images->trimmed().split(QLatin1Char('\n')).size(), 2);

        // The text in reading order: heading, a row's label and field, the result, the buttons.
        const QString text =
            Output(QStringLiteral("pdftotext"), {document, QStringLiteral("-")}).value_or(QString()).simplified();
        qInfo("text: %s", qPrintable(text));
        qsizetype at = 0;
        for (const QString& part : {QStringLiteral("Détermination des quantités nécessaires"),
                                    QStringLiteral("pour faire du béton ou du mortier"),
                                    form.Label1->Caption(), form.EditVol->text(), form.Label6->Caption(),
                                    form.Mortier1->text(), result, QStringLiteral("Calculer"),
                                    QStringLiteral("Imprimer"), QStringLiteral("Quitter")}) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part));
            at = found;
        }

        // Rendered at the window's own size, the page is the window as the screen shows it at 100 %.
        // Each window pixel is rendered on 4 × 4 pixels, then they are averaged: what is compared
        // is where the page puts things, not how the renderer smooths their edges.
        const QRect placed = form.LastPrintedRect();
        constexpr int kFiner = 4;
        const double resolution = 1200.0 * kFiner * form.width() / placed.width();
        const QString picture = own_.filePath(QStringLiteral("window"));
        QVERIFY(Output(QStringLiteral("pdftocairo"),
                       {QStringLiteral("-r"), QString::number(resolution, 'f', 4), QStringLiteral("-x"),
                        QString::number(std::lround(placed.x() * resolution / 1200)), QStringLiteral("-y"),
                        QString::number(std::lround(placed.y() * resolution / 1200)), QStringLiteral("-W"),
                        QString::number(form.width() * kFiner), QStringLiteral("-H"),
                        QString::number(form.height() * kFiner), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                        document, picture}));
        const QImage printed = QImage(picture + QStringLiteral(".png"))
                                   .scaled(form.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB32);
        const QImage window = form.ClientImage();
        QCOMPARE(printed.size(), window.size());
        const double rmse = Rmse(printed, window);
        qInfo("RMSE of the page at 100 %% against the window: %.4f", rmse);
        // Every control on its own, so that one drawn otherwise (a focus ring, a frame) shows.
        for (const QWidget* w : form.findChildren<QWidget*>()) {
            const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
            if (w->isVisible() && r.width() > 2 && r.height() > 2) {
                const double part = Rmse(printed.copy(r), window.copy(r));
                QVERIFY2(part < 0.05, qPrintable(w->objectName() + QStringLiteral(": ") + QString::number(part)));
            }
        }
        QVERIFY2(rmse < 0.02, qPrintable(QString::number(rmse)));
    }

    // Quitter while the page is on its way: the print gives up at once, no job is left, and
    // nothing is told to a window that is gone; also when nothing reaches the service any more.
    void quittingWhileThePrintIsPendingCancelsIt_data()
    {
        QTest::addColumn<QString>("mode");  // the stand-in's
        QTest::newRow("the document's connection stalls") << QStringLiteral("stall");
        QTest::newRow("the whole service stops") << QStringLiteral("hush");
    }
    void quittingWhileThePrintIsPendingCancelsIt()
    {
        QFETCH(QString, mode);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray server = StartStandIn(mode, folder.path());
        QVERIFY(!server.isEmpty());
        qputenv("CUPS_SERVER", server);
        SetVariable("PRINTER", "bureau");
        TForm1::SetPrintBackend(MakePrintModuleBackend(KORVANE_PRINT_MODULE));
        const QMap<int, int> jobs = Jobs(socketPath_);
        PrintedForm form;
        form.show();
        // The stand-in says when it holds the document back; the window handles it while it prints.
        bool quit = false;
        connect(&standIn_, &QProcess::readyReadStandardOutput, &form, [&] {
            if (!quit && standIn_.readAllStandardOutput().contains("stalled")) {
                quit = true;
                QTest::mouseClick(form.BtnQuit, Qt::LeftButton);
            }
        });
        QElapsedTimer ended;
        ended.start();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        qInfo("the print ended %lld ms after it started", ended.elapsed());
        QVERIFY(quit);
        QVERIFY(!form.isVisible());
        QVERIFY(messages_.boxes.isEmpty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(NewJobsLeft(jobs, socketPath_), QStringList());
    }

    // The same in a program of its own, whose Quitter ends its message loop while the print is
    // pending and the service has stopped: the program ends by itself, soon, having told nothing
    // and left no job.
    void aProgramQuitWhileItPrintsEndsAndLeavesNoJob()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray server = StartStandIn(QStringLiteral("hush"), folder.path());
        QVERIFY(!server.isEmpty());
        const QMap<int, int> jobs = Jobs(socketPath_);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), QFile::decodeName(server));
        environment.insert(QStringLiteral("PRINTER"), QStringLiteral("bureau"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString log = folder.filePath(QStringLiteral("messages.log"));
        environment.insert(QStringLiteral("KORVANE_MESSAGE_LOG"), log);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer ended;
        ended.start();
        program.start(QStringLiteral(KORVANE_PRINT_QUIT_HELPER), {QStringLiteral(KORVANE_PRINT_MODULE)});
        QVERIFY(program.waitForStarted());
        // Bounded for a loaded machine; a print that outlived its window would hold it for ever.
        const bool finished = program.waitForFinished(60000);
        if (!finished)
            program.kill();
        QVERIFY(finished);
        qInfo("the program ended %lld ms after it started", ended.elapsed());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!QFile::exists(log), qPrintable(log));
        QCOMPARE(NewJobsLeft(jobs, socketPath_), QStringList());
    }
};

QTEST_MAIN(PrintSchedulerTest)
#include "print_scheduler_test.moc"
