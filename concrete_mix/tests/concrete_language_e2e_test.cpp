// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole-program runs of concrete_mix with a language file beside it, as a translator would
// install one.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class ConcreteLanguageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString program_;

    QStringList Messages() const
    {
        QFile f(dir_->filePath(QStringLiteral("messages.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        program_ = dir_->filePath(QStringLiteral("concrete_mix"));
        QVERIFY(QFile::copy(QStringLiteral(KORVANE_CONCRETE_MIX), program_));
    }

    // The messages a start shows, in order: the program goes on after them.
    void theLanguageFileIsReadAtStart_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("messages");

        // Windows-1252, as an older editor writes it. The field line fails only in language 2,
        // whose text is no number: its report shows that the second texts were applied.
        QTest::newRow("translated, with failing lines")
            << QByteArray("langue = 2\r\n"
                          "Form1.Label1.Caption;Combien de m3 souhaitez-vous faire ?;How many m3 do you need?\r\n"
                          "\r\n"
                          "Form1.Image1.Caption;Soci\xE9t\xE9;Company\r\n"
                          "Form1.EditVol.Caption;1;ten\r\n"
                          "Form1.BtnQuit.Caption;Quitter;Quit\r\n")
            << QStringList{QStringLiteral("plain|concrete_mix|1=Form1.Image1.Caption;Société;Company"),
                           QStringLiteral("plain|concrete_mix|2=Form1.EditVol.Caption;1;ten")};
        QTest::newRow("wrong language")
            << QByteArray("Langue=51\nForm1.Image1.Caption;x\n")
            << QStringList{QStringLiteral("plain|concrete_mix|Le fichier de langue \"%1\" indique une langue incorrecte "
                                          "(Langue=51) : il faut un nombre de 0 à 50. Le programme démarre sans "
                                          "traduction.")};
    }
    void theLanguageFileIsReadAtStart()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, messages);
        const QString path = dir_->filePath(QStringLiteral("concrete_mix.lng"));
        QFile lng(path);
        QVERIFY(lng.open(QIODevice::WriteOnly));
        lng.write(file);
        lng.close();
        for (QString& m : messages)
            m = m.contains(QStringLiteral("%1")) ? m.arg(path) : m;

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KORVANE_MESSAGE_LOG"), dir_->filePath(QStringLiteral("messages.txt")));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program_, {});
        QVERIFY(process.waitForStarted());
        const auto stop = qScopeGuard([&process] {
            process.kill();
            process.waitForFinished(10000);
        });
        QTRY_COMPARE_WITH_TIMEOUT(Messages(), messages, 30000);
        QCOMPARE(process.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(ConcreteLanguageTest)
#include "concrete_language_e2e_test.moc"
