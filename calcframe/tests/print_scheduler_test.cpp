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
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <optional>

#include "calcframe/Unit1_Inter_1b.h"
#include "calcframe/application.h"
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
    void Button1Click() override {}
};

bool Listening(const QByteArray& socket_path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.constData(), sizeof address.sun_path - 1);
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

    korvane_test::MessageBoxRecorder messages;
    QTemporaryDir own;
    QProcess cupsd;
    QByteArray socketPath;

    void SetVariable(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // Runs a CUPS command-line tool against the test's scheduler.
    void Run(const QString& program, const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(program, arguments);
        QVERIFY2(tool.waitForFinished(60000), qPrintable(program));
        const QByteArray output = tool.readAll();
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 qPrintable(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                            QString::fromLocal8Bit(output)));
    }

    QStringList SpooledDocuments() const
    {
        return QDir(own.filePath(QStringLiteral("spool"))).entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        Application().Initialize();
        QVERIFY(own.isValid());
        for (const char* folder : {"conf", "spool", "cache", "state", "log", "home", "client"})
            QVERIFY(QDir(own.path()).mkpath(QLatin1String(folder)));
        const QString conf = own.filePath(QStringLiteral("conf"));
        socketPath = QFile::encodeName(own.filePath(QStringLiteral("cups.sock")));
        QVERIFY2(socketPath.size() < int(sizeof(sockaddr_un::sun_path)), socketPath.constData());

        QFile cupsdConf(conf + QStringLiteral("/cupsd.conf"));
        QVERIFY(cupsdConf.open(QIODevice::WriteOnly));
        cupsdConf.write("Listen " + socketPath +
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
        const auto in = [&](const char* folder) { return QFile::encodeName(own.filePath(QLatin1String(folder))); };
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
        QVERIFY(QTest::qWaitFor([&] { return Listening(socketPath) || cupsd.state() == QProcess::NotRunning; },
                                30000));
        QVERIFY2(cupsd.state() == QProcess::Running, "cupsd stopped; see its error_log");

        // This process, its tools and the print module talk to that scheduler only, with print
        // settings of the test's own.
        qputenv("CUPS_SERVER", socketPath);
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
        if (cupsd.state() != QProcess::NotRunning) {
            cupsd.terminate();
            cupsd.waitForFinished(30000);
        }
    }

    void init() { messages.boxes.clear(); }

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
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("L'impression a été lancée.")});

        // The scheduler has the document as it was sent.
        QStringList added = SpooledDocuments();
        for (const QString& name : before)
            added.removeOne(name);
        QCOMPARE(added.size(), 1);
        const QString document = own.filePath(QStringLiteral("spool/") + added[0]);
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
        const QString picture = own.filePath(QStringLiteral("page"));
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
        const int id = added[0].mid(1, 5).toInt();
        for (const QString& expected : job) {
            const QString name = expected.section(QLatin1Char('='), 0, 0).section(QLatin1Char(' '), 0, 0);
            QCOMPARE(JobAttribute(id, name.toLatin1().constData()), expected);
        }
    }

    void aQueueThatTakesNoJobIsReported_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("tool");  // what the administrator ran on it
        QTest::addColumn<QString>("shown");
        QTest::newRow("rejecting") << "ferme" << "cupsreject"
                                   << "L'imprimante « ferme » n'accepte pas de travaux d'impression.";
        QTest::newRow("stopped") << "arrete" << "cupsdisable" << "L'imprimante « arrete » est arrêtée.";
    }
    void aQueueThatTakesNoJobIsReported()
    {
        QFETCH(QString, queue);
        QFETCH(QString, tool);
        QFETCH(QString, shown);
        Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                        QStringLiteral("file:///dev/null"), QStringLiteral("-P"),
                                        QFINDTESTDATA("data/office.ppd")});
        Run(tool, {queue});
        SetVariable("PRINTER", queue.toLatin1());
        TForm1::SetPrintBackend(MakePrintModuleBackend(KORVANE_PRINT_MODULE));
        const QStringList before = SpooledDocuments();
        PrintedForm form;
        form.show();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages.Texts(), QStringList{shown});
        QCOMPARE(messages.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(SpooledDocuments(), before);
    }
};

QTEST_MAIN(PrintSchedulerTest)
#include "print_scheduler_test.moc"
