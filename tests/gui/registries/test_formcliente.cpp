// The guests' window driven by object name on a real database: its shape,
// the CPF look-up on leaving the CPF field (leading zeros, a guest stored
// without them, unsaved changes saved or dropped as answered), the warning
// on wrong check digits (kept or corrected), "Novo " left unsaved, the
// name search, deletion, a failed save told, and the ribbon command.
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/app/titledwindow.h"
#include "gui/main/formprincipal.h"
#include "core/registries/guests.h"
#include "gui/registries/formcliente.h"
#include "gui/registries/searchpanel.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each test starts on a freshly logged-on database with new prompt answers. Guests are inserted by
// each test as it needs them.
class TestFormCliente : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;

    // Inserts a guest with a given id, name and CPF, kept in the CNPJ column. It then moves the
    // generator to that id, so after ids 1 and 2 a guest created through the window gets 3.
    void insertGuest(int id, const char *nome, const char *cpf)
    {
        m_db->exec(u"INSERT INTO CLIENTES (ID, NOME, CNPJ) VALUES (:id, :nome, :cpf)"_s,
                   {{"id", id}, {"nome", QString::fromLatin1(nome)}, {"cpf", QString::fromLatin1(cpf)}});
        m_db->exec(u"SET GENERATOR CLIENTES TO %1"_s.arg(id));
    }
    // Reads every guest by id as "id name cpf". An empty CPF leaves a trailing space, as in "1 ANA
    // ".
    QStringList stored()
    {
        QStringList out;
        const ResultSet rs = m_db->select(u"SELECT ID, NOME, CNPJ FROM CLIENTES ORDER BY ID"_s);
        for (int r = 0; r < rs.rowCount(); ++r)
            out << u"%1 %2 %3"_s.arg(rs.text(r, u"ID"_s), rs.text(r, u"NOME"_s), rs.text(r, u"CNPJ"_s));
        return out;
    }
    // Types a CPF and leaves the field with Enter (which moves on like Tab).
    static void typeCpfAndLeave(const WindowDriver &d, const QString &cpf)
    {
        // retype gives the field focus as a mouse click would. The focus check makes sure the
        // Enter that follows goes to the CPF field.
        auto *field = d.find<QLineEdit>(TFormCliente::Names::cpf);
        retype(field, cpf, Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), field);
        // Leaving the field is what runs the CPF look-up and the check-digit test.
        QTest::keyClick(field, Qt::Key_Return);
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void shape()
    {
        insertGuest(1, "ANA", "1");
        TFormCliente w(m_fx->logon);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        QCOMPARE(w.windowTitle(), u"Cadastro de Hospedes"_s);
        using Names = TFormCliente::Names;
        // Buttons are found as QAbstractButton, so tool buttons and push buttons are checked
        // alike.
        const std::pair<QLatin1StringView, const char *> buttons[] = {
            {Names::newRecord, "Novo "}, {Names::nameSearch, "Pesquisa"}, {Names::deleteRecord, "Exluir"},
            {Names::close, "Retornar"},  {Names::save, "Confirmar e Salvar"}};
        for (const auto &[name, caption] : buttons)
            QCOMPARE(d.find<QAbstractButton>(name)->text(), QString::fromUtf8(caption));
        QVERIFY(d.find<QWidget>(TFormCliente::Names::navigator));
        // The fields, their captions and lengths, in the order Enter visits them.
        const std::tuple<QLatin1StringView, const char *, int> fields[] = {
            {Names::name, "Hospede", 40},
            {Names::address, "Endereço", 50},
            {Names::number, "Número", 0},
            {Names::city, "Cidade", 20},
            {Names::state, "Estado", 2},
            {Names::cep, "CEP", 9},
            {Names::nationality, "Nacionalidade", 30},
            {Names::mobile, "Celular", 18},
            {Names::telephone, "Telefone", 18},
            {Names::email, "E-mail", 40},
            {Names::cpf, "CPF", 18},
            {Names::rg, "RG", 18}};
        // previous is the field visited before the current one. Enter in it must land on the
        // current field, which proves the order of the table.
        QWidget *previous = nullptr;
        for (const auto &[name, caption, length] : fields) {
            auto *e = d.find<QLineEdit>(name);
            QCOMPARE(e->toolTip(), QString::fromUtf8(caption));
            // A length of 0 marks a field whose maximum length is not checked.
            if (length > 0)
                QCOMPARE(e->maxLength(), length);
            if (previous) {
                previous->setFocus();
                QTest::keyClick(previous, Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget(), e);
            }
            previous = e;
        }
        // Enter in the last field moves on to the save button.
        QTest::keyClick(previous, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QPushButton>(TFormCliente::Names::save));
        QVERIFY(d.find<QLineEdit>(TFormCliente::Names::code)->isReadOnly());

        // Case as typed: capitals, e-mail in small letters, telephone as typed.
        d.find<QLineEdit>(TFormCliente::Names::name)->end(false);
        // The cursor was moved to the end first, so the letter is added after the stored name and
        // raised to a capital.
        QTest::keyClicks(d.find<QLineEdit>(TFormCliente::Names::name), u"b"_s);
        QTest::keyClicks(d.find<QLineEdit>(TFormCliente::Names::email), u"A@B.C"_s);
        QTest::keyClicks(d.find<QLineEdit>(TFormCliente::Names::telephone), u"ramal x"_s);
        QCOMPARE(d.text(TFormCliente::Names::name), u"ANAB"_s);
        QCOMPARE(d.text(TFormCliente::Names::email), u"a@b.c"_s);
        QCOMPARE(d.text(TFormCliente::Names::telephone), u"ramal x"_s);
        // None of this typing raises a message.
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void cpfWithLeadingZerosFindsTheOldWay()
    {
        // The two guests differ: the first CPF has ten digits, the second has eleven.
        insertGuest(1, "ANA", "1234567890"); // stored once without its zero
        insertGuest(2, "BIA", "52998224725");
        TFormCliente w(m_fx->logon);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        // Next moves to the second guest, so the look-up has to switch the window to another
        // record.
        d.click(TFormCliente::Names::next);
        QCOMPARE(d.text(TFormCliente::Names::name), u"BIA"_s);
        // The CPF typed with its leading zero still finds the guest whose CPF was stored without
        // it.
        typeCpfAndLeave(d, u"01234567890"_s);
        // ANA is brought up, her CPF as typed with its zero; BIA keeps hers.
        QCOMPARE(d.text(TFormCliente::Names::name), u"ANA"_s);
        QCOMPARE(d.text(TFormCliente::Names::code), u"1"_s);
        QCOMPARE(d.text(TFormCliente::Names::cpf), u"01234567890"_s);
        // After the jump, focus moves on to the RG field, as Enter does after any CPF.
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormCliente::Names::rg));
        // The jump to another guest is told.
        QCOMPARE(m_prompts->messages(),
                 QStringList{u"O CPF 01234567890 já está cadastrado: é do hóspede ANA, que está na tela."_s});
        m_prompts->clearMessages();
        // Saving writes the CPF as shown, now with its zero, onto the found guest.
        d.click(TFormCliente::Names::save);
        QCOMPARE(stored(), (QStringList{u"1 ANA 01234567890"_s, u"2 BIA 52998224725"_s}));
        // Typed again now that it is stored with its zero: still ANA, no question.
        d.click(TFormCliente::Names::next);
        typeCpfAndLeave(d, u"01234567890"_s);
        QCOMPARE(d.text(TFormCliente::Names::name), u"ANA"_s);
        QCOMPARE(m_prompts->messages().size(), 1); // the jump, no question
        m_prompts->clearMessages();

        // A new guest's CPF keeps its zeros when saved.
        d.click(TFormCliente::Names::newRecord);
        QCOMPARE(QApplication::focusWidget(),
                 d.find<QLineEdit>(TFormCliente::Names::cpf)); // "Novo " starts at the CPF
        // No guest has this CPF, so there is no jump. It is stored with its leading zeros under id
        // 3, taken from the generator.
        typeCpfAndLeave(d, u"00000000191"_s);
        QTest::keyClicks(d.find<QLineEdit>(TFormCliente::Names::name), u"caio"_s);
        d.click(TFormCliente::Names::save);
        QCOMPARE(stored().last(), u"3 CAIO 00000000191"_s);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // A guest needs a name; a CPF typed with dots and dash is kept as its
    // digits; letters in the CPF are refused and nothing is written.
    void nameRequiredAndCpfDigitsOnly_data()
    {
        // Each row gives the name typed, the CPF put in the field, the row expected to be added,
        // and the start of the expected refusal.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("stored");  // empty: nothing written
        QTest::addColumn<QString>("message"); // start of the refusal; empty: none
        QTest::newRow("dots and dash") << u"caio"_s << u"529.982.247-25"_s << u"3 CAIO 52998224725"_s << QString();
        QTest::newRow("no name") << u"   "_s << u"52998224725"_s << QString()
                                 << u"Preencha \"Hospede\". Nada foi gravado."_s;
        QTest::newRow("letters in the CPF") << u"jose"_s << u"JOSE TES01234567TE"_s << QString()
                                            << u"O CPF aceita só algarismos"_s;
    }
    void nameRequiredAndCpfDigitsOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, cpf);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        insertGuest(1, "ANA", "01234567890");
        insertGuest(2, "BIA", "11144477735");
        TFormCliente w(m_fx->logon);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        const QStringList before = this->stored();
        d.click(TFormCliente::Names::newRecord);
        auto *cpfEdit = d.find<QLineEdit>(TFormCliente::Names::cpf);
        // setText fills the CPF without the field being left, so any checks on it run only on
        // saving.
        cpfEdit->setText(cpf);
        QTest::keyClicks(d.find<QLineEdit>(TFormCliente::Names::name), name);
        d.click(TFormCliente::Names::save);
        // An empty message means a successful save: exactly one row, the expected one, is added to
        // the earlier ones.
        if (message.isEmpty()) {
            QVERIFY2(m_prompts->messages().isEmpty(), qPrintable(m_prompts->messages().join(u" | "_s)));
            QCOMPARE(this->stored(), before + QStringList{stored});
        } else {
            QVERIFY(!m_prompts->messages().isEmpty());
            // Only the start of the last message is compared.
            QVERIFY2(m_prompts->messages().last().startsWith(message), qPrintable(m_prompts->messages().last()));
            QCOMPARE(this->stored(), before);
        }
    }

    // Each row gives whether the unsaved change is a new guest or an edited name, the answer "S"
    // or "N" to the save question, and the rows stored afterwards. A new guest saved without a CPF
    // reads "3 CAIO " with a trailing space.
    void cpfLookUpWithUnsavedChanges_data()
    {
        QTest::addColumn<bool>("newGuest");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("after");
        const QStringList two{u"1 ANA 01234567890"_s, u"2 BIA 52998224725"_s};
        QTest::newRow("edited guest, save") << false << u"S"_s
                                            << QStringList{u"1 ANA 01234567890"_s, u"2 BEATRIZ 52998224725"_s};
        QTest::newRow("edited guest, discard") << false << u"N"_s << two;
        QTest::newRow("new guest, save") << true << u"S"_s << (two + QStringList{u"3 CAIO "_s});
        QTest::newRow("new guest, discard") << true << u"N"_s << two;
    }
    void cpfLookUpWithUnsavedChanges()
    {
        QFETCH(bool, newGuest);
        QFETCH(QString, answer);
        QFETCH(QStringList, after);
        insertGuest(1, "ANA", "01234567890");
        insertGuest(2, "BIA", "52998224725");
        TFormCliente w(m_fx->logon);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        // Either case leaves unsaved changes on screen before the CPF look-up runs.
        if (newGuest) {
            d.click(TFormCliente::Names::newRecord);
            QTest::keyClicks(d.find<QLineEdit>(TFormCliente::Names::name), u"caio"_s);
        } else {
            d.click(TFormCliente::Names::next);
            retype(d.find<QLineEdit>(TFormCliente::Names::name), u"beatriz"_s, Qt::MouseFocusReason);
        }
        // The answer is queued before the look-up asks its question.
        m_prompts->answer(answer);
        typeCpfAndLeave(d, u"01234567890"_s);
        // The question about saving comes first, then the notice of the jump to the guest who owns
        // the CPF.
        QCOMPARE(m_prompts->messages().value(0), u"Salvar as alterações do hóspede atual?"_s);
        QCOMPARE(m_prompts->messages().value(1).left(42), u"O CPF 01234567890 já está cadastrado: é do"_s);
        QCOMPARE(m_prompts->asked().first().messageKind, u"2"_s);
        // Whatever the answer, ANA is shown; what was typed went as answered
        // (and ANA's CPF never landed on the guest that was shown).
        QCOMPARE(d.text(TFormCliente::Names::name), u"ANA"_s);
        QCOMPARE(d.text(TFormCliente::Names::cpf), u"01234567890"_s);
        // With "S" the changes are written without the typed CPF. With "N" the rows stay as
        // inserted.
        QCOMPARE(stored(), after);
        // The window ends on an existing record even when it started on a new one.
        QVERIFY(!w.isNew());
    }

    // Each row gives the typed CPF, the answer to the check-digit question (empty when none is
    // expected), and the CPF stored after saving. Rows answered "N" retype the stored value to
    // correct it. Letters are dropped, and ten digits raise no question.
    void wrongCheckDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer"); // empty: no question expected
        QTest::addColumn<QString>("storedCpf");
        QTest::newRow("wrong, kept") << u"52998224726"_s << u"S"_s << u"52998224726"_s;
        QTest::newRow("wrong, corrected") << u"52998224726"_s << u"N"_s << u"52998224725"_s;
        QTest::newRow("wrong with dots, kept as digits") << u"529.982.247-24"_s << u"S"_s << u"52998224724"_s;
        QTest::newRow("valid") << u"52998224725"_s << QString() << u"52998224725"_s;
        QTest::newRow("letters are not taken") << u"FX1234567"_s << QString() << u"1234567"_s;
        QTest::newRow("ten digits") << u"1234567891"_s << QString() << u"1234567891"_s;
    }
    void wrongCheckDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, storedCpf);
        // This guest has an empty CPF, so no look-up jump gets in the way of the digit check.
        insertGuest(1, "ANA", "");
        TFormCliente w(m_fx->logon);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        auto *cpf = d.find<QLineEdit>(TFormCliente::Names::cpf);
        // An answer is queued only for rows where the question is expected.
        if (!answer.isEmpty())
            m_prompts->answer(answer);
        typeCpfAndLeave(d, typed);
        if (answer.isEmpty()) {
            QVERIFY(m_prompts->messages().isEmpty());
        } else {
            // The question quotes the typed CPF in the form registries::cpfAsTyped gives it.
            QCOMPARE(m_prompts->messages(),
                     QStringList{u"O CPF %1 tem os dígitos verificadores errados. Manter assim mesmo?"_s.arg(
                         registries::cpfAsTyped(typed))});
            // Typing ahead keeps nothing wrong: "Não" stands.
            QCOMPARE(m_prompts->asked().at(0).messageKind, u"2N"_s);
        }
        // With "N", focus stays in the field with its whole text selected, so the correction typed
        // next replaces it.
        if (answer == u"N"_s) {
            // The operator stays in the field to correct it.
            QCOMPARE(QApplication::focusWidget(), cpf);
            QCOMPARE(cpf->selectedText(), typed);
            typeCpfAndLeave(d, storedCpf);
        }
        // Whatever the answer, Enter has finally moved focus on to RG.
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormCliente::Names::rg));
        d.click(TFormCliente::Names::save);
        // Kept once, not asked again on saving.
        QCOMPARE(m_prompts->messages().size(), answer.isEmpty() ? 0 : 1);
        QCOMPARE(stored(), QStringList{u"1 ANA "_s + storedCpf});
        // Leaving the field again with the stored CPF asks nothing.
        cpf->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(cpf, Qt::Key_Return);
        QCOMPARE(m_prompts->messages().size(), answer.isEmpty() ? 0 : 1);
    }

    void wrongDigitsRefusedOnSave()
    {
        // Saved straight away (without leaving the field), a wrong CPF is
        // asked about there; "Não" writes nothing and says why.
        insertGuest(1, "ANA", "");
        TFormCliente w(m_fx->logon);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        // setText changes the CPF without focus leaving the field, so the leave-field check never
        // runs and the digits are first tested in saveRecord.
        d.find<QLineEdit>(TFormCliente::Names::cpf)->setText(u"11111111111"_s);
        m_prompts->no();
        QVERIFY(!w.saveRecord());
        // Two messages are expected: the question, and the refusal that follows the "Não" answer.
        QCOMPARE(m_prompts->messages().size(), 2);
        QVERIFY(m_prompts->messages().at(1).contains(u"Nada foi gravado"_s));
        // The guest's row still has its empty CPF.
        QCOMPARE(stored(), QStringList{u"1 ANA "_s});
    }

    // Three ways of leaving a new record: the form's Retornar button, the close button of the
    // titled window, and Exluir.
    void novoLeftUnsavedLeavesNothing_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("Retornar") << QString(TFormCliente::Names::close);
        QTest::newRow("close button") << QString(TitledWindow::Names::close);
        QTest::newRow("Exluir") << QString(TFormCliente::Names::deleteRecord);
    }
    void novoLeftUnsavedLeavesNothing()
    {
        QFETCH(QString, leaveBy);
        insertGuest(1, "ANA", "1");
        TFormCliente w(m_fx->logon);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        d.click(TFormCliente::Names::newRecord);
        QTest::keyClicks(d.find<QLineEdit>(TFormCliente::Names::name), u"nao fica"_s);
        // Any of these leaves the typed name unsaved and asks nothing.
        d.click(leaveBy);
        QCOMPARE(stored(), QStringList{u"1 ANA 1"_s});
        QCOMPARE(m_db->scalar(u"SELECT GEN_ID(CLIENTES, 0) FROM RDB$DATABASE"_s).toInt(), 1); // no number drawn
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void searchDeleteAndFailedSave()
    {
        // The name contains an apostrophe, so the search has to handle a quote in the typed text.
        insertGuest(1, "ANA D'AVILA", "1");
        insertGuest(2, "BIA", "2");
        insertGuest(3, "CAIO", "3");
        TFormCliente w(m_fx->logon);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        // The search panel stays hidden until Pesquisa is clicked.
        auto *panel = d.find<SearchPanel>(TFormCliente::Names::searchOverlay);
        d.click(TFormCliente::Names::nameSearch);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->findChild<QLabel *>(SearchPanel::Names::caption)->text(), u"Nome Pesquisa"_s);
        auto *list = panel->findChild<QTableWidget *>(TFormCliente::Names::searchList);
        // Typing "d'a" narrows the list to the one matching guest.
        QTest::keyClicks(panel->findChild<QLineEdit *>(SearchPanel::Names::entry), u"d'a"_s);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->horizontalHeaderItem(0)->text(), u"CODIGO"_s);
        // A click and then a double click on column 1 of the single row pick that guest and close
        // the panel.
        const QPoint cell = list->visualItemRect(list->item(0, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(!panel->isVisible());
        QCOMPARE(d.text(TFormCliente::Names::name), u"ANA D'AVILA"_s);

        // Deletion asks its question; "Não" keeps, "Sim" deletes.
        m_prompts->no().yes();
        d.click(TFormCliente::Names::deleteRecord);
        QCOMPARE(stored().size(), 3);
        d.click(TFormCliente::Names::deleteRecord);
        QCOMPARE(m_prompts->messages(), (QStringList{u"Deseja Excluir Esse Cliente ?"_s, u"Deseja Excluir Esse Cliente ?"_s}));
        QCOMPARE(stored(), (QStringList{u"2 BIA 2"_s, u"3 CAIO 3"_s}));

        // A failed save is told, and what was typed stays.
        m_prompts->clearMessages();
        retype(d.find<QLineEdit>(TFormCliente::Names::name), u"beatriz"_s, Qt::MouseFocusReason);
        // A second connection deletes the shown guest outside the window. The save then finds no
        // row to update and must report it.
        auto other = secondConnection(*m_db);
        other->exec(u"DELETE FROM CLIENTES WHERE ID = 2"_s);
        d.click(TFormCliente::Names::save);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().first().contains(u"excluído em outro terminal"_s),
                 qPrintable(m_prompts->messages().first()));
        // The typed name stays on screen, in capitals, so it can be saved again.
        QCOMPARE(d.text(TFormCliente::Names::name), u"BEATRIZ"_s);
    }

    void ribbonOpensIt()
    {
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(m_fx->logon);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QToolButton *command = principal.command(TFormPrincipal::Names::guestsCommand);
        QCOMPARE(command->text(), u"Cadastro Clientes"_s);
        QVERIFY(command->isEnabled());
        QString title;
        // The handler records the title when the command opens the guests' window.
        m_prompts->window(TFormCliente::Names::window,
                          [&](WindowDriver &d) { title = d.window()->windowTitle(); });
        QTest::mouseClick(command, Qt::LeftButton);
        // Exactly one window, the guests' window, was opened by the command.
        QCOMPARE(m_prompts->windows(), QStringList{TFormCliente::Names::window});
        QCOMPARE(title, u"Cadastro de Hospedes"_s);
    }
};

QTEST_MAIN(TestFormCliente)
#include "test_formcliente.moc"
