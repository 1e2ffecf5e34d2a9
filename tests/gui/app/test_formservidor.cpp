// The windows around the house's server login: the code typed into
// "Configura Rede", and "Proteger servidor" / "Encerrar senha padrão" where
// they must refuse before touching any server. (The work on a real server
// is in the security suite.)
#include "core/access/serverlogin.h"
#include "core/app/home.h"
#include "gui/app/formservidor.h"
#include "gui/app/formsetuprede.h"
#include "support/testdb.h"
#include "support/windowdriver.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;

class TestFormServidor : public QObject
{
    Q_OBJECT

private slots:
    void codeTypedInNetworkSetup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        const QString code = newServerCode();
        QString wrongCheck = code;
        wrongCheck.back() = wrongCheck.back() == u'A' ? u'B' : u'A';
        QTest::newRow("as shown") << code << true;
        QTest::newRow("lower case with blanks") << code.toLower().replace(u'-', u' ') << true;
        QTest::newRow("a letter mistyped") << wrongCheck << false;
        QTest::newRow("a group missing") << code.left(19) << false;
    }

    // A mistyped code is told and neither file changes; a good one is
    // stored (0600) beside the address and shown again next time.
    void codeTypedInNetworkSetup()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        test::TempHome home;
        test::PromptAnswers prompts;
        {
            TFormSetupRede w(home.settingsFile());
            w.show();
            const test::WindowDriver d(&w);
            d.find<QRadioButton>(TFormSetupRede::Names::terminal)->setChecked(true);
            d.find<QLineEdit>(TFormSetupRede::Names::serverAddress)->setText(u"192.168.0.10"_s);
            d.find<QLineEdit>(TFormSetupRede::Names::serverCode)->setText(typed);
            d.click(TFormSetupRede::Names::confirm);
            QCOMPARE(w.saved(), taken);
            QCOMPARE(QFile::exists(home.settingsFile()), taken);
            QCOMPARE(QFile::exists(serverLoginFilePath(home.path())), taken);
            if (!taken) {
                QVERIFY(w.isVisible());
                QVERIFY2(prompts.messages().value(0).contains(u"não confere"_s), qPrintable(prompts.messages().join(u'|')));
                return;
            }
        }
        QCOMPARE(QFileInfo(serverLoginFilePath(home.path())).permissions(), PrivateFile);
        QCOMPARE(storedServerCode(home.path()), normalisedServerCode(typed));
        TFormSetupRede again(home.settingsFile());
        QCOMPARE(test::WindowDriver(&again).find<QLineEdit>(TFormSetupRede::Names::serverCode)->text(),
                 normalisedServerCode(typed));
    }

    // A home on the local database: refused in plain words, nothing made.
    void protectOnALocalHomeIsRefused()
    {
        test::TempHome home;
        test::PromptAnswers prompts;
        TFormServidor w(TFormServidor::Action::Protect, home.path(), u"ANA"_s);
        w.show();
        const test::WindowDriver d(&w);
        auto *password = d.find<QLineEdit>(TFormServidor::Names::password);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->text(), defaultDbLogin().password); // the old default is offered
        QTRY_COMPARE(QApplication::focusWidget(), password);
        d.click(TFormServidor::Names::confirm);
        QVERIFY(!w.done());
        QVERIFY2(prompts.messages().value(0).contains(u"banco de dados local"_s), qPrintable(prompts.messages().join(u'|')));
        QVERIFY(!QFile::exists(serverLoginFilePath(home.path())));
        QVERIFY(!d.find<QLineEdit>(TFormServidor::Names::result)->isVisible());
    }

    // Closing the default password is asked first, with "Não" standing:
    // Enter alone closes nothing, and nothing more is said.
    void closingTheDefaultIsAskedFirst()
    {
        test::TempHome home;
        writeSettingsFile(home.settingsFile(), u"192.168.0.10"_s);
        test::PromptAnswers prompts;
        prompts.no();
        TFormServidor w(TFormServidor::Action::CloseDefaultPassword, home.path(), u"ANA"_s);
        w.show();
        const test::WindowDriver d(&w);
        QVERIFY(d.find<QLineEdit>(TFormServidor::Names::password)->text().isEmpty());
        d.click(TFormServidor::Names::confirm);
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().at(0).messageKind, u"2N"_s);
        QVERIFY(!w.done());
    }
};

QTEST_MAIN(TestFormServidor)
#include "test_formservidor.moc"
