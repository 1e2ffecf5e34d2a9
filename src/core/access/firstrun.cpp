/*
 * Checks and writes the first-run data, and can add demonstration data. writeFirstRun validates
 * first, then hashes the password outside the transaction. It then updates or inserts the house
 * row, stops if users already exist and inserts the first user. When asked, it also calls
 * loadDemoData inside the same transaction before committing. loadDemoData takes every ID from a
 * generator before inserting, so that child rows can point at their parent.
 */
#include "core/access/firstrun.h"

#include "core/access/login.h"
#include "core/access/passwordhash.h"
#include "core/access/passwords.h"
#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/text.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// One row of the validation table. value points into the FirstRunData being checked, so the table
// must not outlive it. name is the field that FirstRunRefusal reports.
struct Field
{
    const QString *value;
    const char *name;
    QString label;
    int max;
    bool required;
};

} // namespace

void validateFirstRun(const FirstRunData &d)
{
    // The checks run in this order and the first failure throws. The user is therefore told about
    // the topmost wrong field, and the state and password2 checks run only after every length
    // check has passed.
    const Field fields[] = {
        {&d.house, "house", u"o nome do estabelecimento"_s, 40, true},
        {&d.address, "address", u"o endereço"_s, 40, true},
        {&d.city, "city", u"a cidade"_s, 20, true},
        {&d.state, "state", u"o estado (UF)"_s, 2, true},
        {&d.user, "user", u"o nome do usuário"_s, 15, true},
        {&d.password, "password", u"a senha"_s, 10, true},
    };
    auto fail = [](const char *field, const QString &text) {
        throw FirstRunRefusal(text, QString::fromLatin1(field));
    };
    for (const Field &f : fields) {
        // Lengths are measured on the value as trimCtl leaves it, the same form that writeFirstRun
        // stores.
        const QString v = trimCtl(*f.value);
        if (f.required && v.isEmpty())
            fail(f.name, u"Obrigatório informar %1."_s.arg(f.label));
        if (v.size() > f.max)
            fail(f.name, u"O campo %1 aceita no máximo %2 caracteres."_s.arg(f.label).arg(f.max));
    }
    // The state is upper-cased before matching, so "sp" passes; "S1" fails here, and anything over
    // two characters was already refused above.
    static const QRegularExpression uf(u"^[A-Z]{2}$"_s);
    if (!uf.match(trimCtl(d.state).toUpper()).hasMatch())
        fail("state", u"O estado (UF) deve ter duas letras, por exemplo SP."_s);
    // Both passwords are compared upper-cased, as they will be stored, so "abc" and "ABC" count as
    // equal.
    if (trimCtl(d.password).toUpper() != trimCtl(d.password2).toUpper())
        fail("password2", u"As duas senhas digitadas não são iguais."_s);
}

QStringList writeFirstRun(Database &db, const FirstRunData &data)
{
    validateFirstRun(data);

    // The login shows what is typed in capitals: a name or password kept
    // with small accented letters could never be typed again. The hash is
    // slow on purpose, so it is made before the transaction.
    const QString user = trimCtl(data.user).toUpper();
    const QString password = trimCtl(data.password).toUpper();
    // The hash is made over loginKey of the upper-cased password, the same key the login compares.
    const QString hash = hashPassword(loginKey(password));

    // The set-up's own writes are logged under the house's first user,
    // not under the database's account.
    db.setOperator(user.isEmpty() ? u"INSTALACAO"_s : user.left(15));
    QStringList done;
    Transaction tx(db);
    const QString house = trimCtl(data.house).toUpper();
    const QString address = trimCtl(data.address).toUpper();
    const QString city = trimCtl(data.city).toUpper();
    const QString state = trimCtl(data.state).toUpper();
    // The same parameters serve both the update and the fallback insert.
    const Params company = {{"EMPRESA", house}, {"ENDERECO", address}, {"CIDADE", city}, {"ESTADO", state}};
    const int changed = db.exec(
        u"update EMPRESA set EMPRESA = :EMPRESA, ENDERECO = :ENDERECO, CIDADE = :CIDADE, ESTADO = :ESTADO"_s, company);
    // No row was changed, so no EMPRESA row exists yet. One is inserted, with zero values,
    // 'Visualizar' and 'N' in the remaining columns.
    if (changed == 0)
        db.exec(u"insert into EMPRESA (EMPRESA, ENDERECO, CIDADE, ESTADO, CAIXA, VALOR, TIPOTAXA, TOLERANCA, "
                "OPCAO, TIPO, IMPRESSORA, SENHACOMPAT) values (:EMPRESA, :ENDERECO, :CIDADE, :ESTADO, 0, 0, 0, 0, "
                "0, 0, 'Visualizar', 'N')"_s,
                company);
    // The house row is written first: it locks the row, so of two
    // workstations running the first run at once only one gets past here.
    if (hasUsers(db))
        throw UsersExist();
    done << u"Empresa gravada: %1 - %2 - %3/%4"_s.arg(house, address, city, state);

    // The ID comes from the SENAH generator, spelled SENHA. SISTEMA 0 gives full access. Whether
    // SENHA keeps a plain copy follows keepsPlainPasswords, and the hash always goes to SENHAHASH.
    db.exec(u"insert into QUILLON (ID, NOME, SENHA, SENHAHASH, MASTER, SISTEMA) "
            "values (GEN_ID(SENHA, 1), :NOME, :SENHA, :SENHAHASH, 'N', 0)"_s,
            {{"NOME", user}, {"SENHA", plainColumnFor(loginKey(password), keepsPlainPasswords(db))},
             {"SENHAHASH", hash}});
    done << u"Usuário criado: %1 (acesso total ao sistema)"_s.arg(user);

    // The demonstration data is written before the commit, and its summary line follows the user's
    // line.
    if (data.demo)
        done << loadDemoData(db);
    tx.commit();
    return done;
}

QStringList loadDemoData(Database &db)
{
    Transaction tx(db);
    struct Category { const char *nome; double valor; double adicional; int rooms; };
    const Category categories[] = {
        {"STANDARD", 60.0, 15.0, 5},
        {"LUXO", 90.0, 20.0, 4},
        {"SUITE MASTER", 150.0, 30.0, 3},
    };
    // Room numbers run on across categories: STANDARD gets 1 to 5, LUXO 6 to 9 and SUITE MASTER 10
    // to 12.
    int roomNumber = 0;
    int roomsMade = 0;
    for (const Category &c : categories) {
        const int id = variantInt(db.scalar(u"SELECT GEN_ID(CATEGORIA,1) AS teste FROM GeraID"_s));
        db.exec(u"insert into CATEGORIA (ID, NOME, VALOR, ADCIONAL) values (:ID, :NOME, :VALOR, :ADCIONAL)"_s,
                {{"ID", id}, {"NOME", QString::fromUtf8(c.nome)}, {"VALOR", c.valor}, {"ADCIONAL", c.adicional}});
        for (int i = 0; i < c.rooms; ++i) {
            ++roomNumber;
            ++roomsMade;
            // CODIGO comes from fourDigits of the running number, and NOME uses two digits, so
            // room 7 is "APARTAMENTO 07". DIARIA copies the category's VALOR.
            const QString code = fourDigits(roomNumber);
            db.exec(u"insert into QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO, DIARIA) "
                    "values (:CODIGO, :NOME, :CATEGORIA, 0, :DIARIA)"_s,
                    {{"CODIGO", code},
                     {"NOME", u"APARTAMENTO %1"_s.arg(roomNumber, 2, 10, QLatin1Char('0'))},
                     {"CATEGORIA", id},
                     {"DIARIA", c.valor}});
        }
    }

    const char *payments[] = {"DINHEIRO", "CARTAO DE DEBITO", "CARTAO DE CREDITO", "PIX"};
    for (const char *p : payments) {
        const int id = variantInt(db.scalar(u"SELECT GEN_ID(FORMAPAGA,1) AS teste FROM GeraID"_s));
        db.exec(u"insert into FORMAPAGA (ID, NOME, VALOR, CD) values (:ID, :NOME, 0, 0)"_s,
                {{"ID", id}, {"NOME", QString::fromUtf8(p)}});
    }

    struct Product { const char *nome; const char *unidade; double custo; double valor; double estoque; };
    struct Group { const char *nome; QList<Product> products; };
    const QList<Group> groups = {
        {"BEBIDAS", {{"AGUA MINERAL 500ML", "UN", 1.20, 4.00, 48},
                     {"REFRIGERANTE LATA", "UN", 2.50, 6.00, 36},
                     {"CERVEJA LATA", "UN", 3.10, 8.00, 48}}},
        {"ALIMENTOS", {{"CHOCOLATE", "UN", 2.00, 5.50, 20},
                       {"BATATA CHIPS", "UN", 3.00, 7.00, 15}}},
        {"CONVENIENCIA", {{"KIT HIGIENE", "UN", 4.00, 12.00, 10}}},
    };
    int productsMade = 0;
    const QDate today = clock::today();
    for (const Group &g : groups) {
        const int groupId = variantInt(db.scalar(u"SELECT GEN_ID(TIPOS,1) AS teste FROM GeraID"_s));
        // CODIGO takes the same value as ID.
        db.exec(u"insert into TIPOS (ID, CODIGO, NOME) values (:ID, :ID, :NOME)"_s,
                {{"ID", groupId}, {"NOME", QString::fromUtf8(g.nome)}});
        for (const Product &p : g.products) {
            const int id = variantInt(db.scalar(u"SELECT GEN_ID(PRODUTOS,1) AS teste FROM GeraID"_s));
            // MEDIO starts equal to the cost, and ESTGERAL holds the opening stock.
            db.exec(u"insert into PRODUTOS (ID, CODIGO, NOME, CLASSE, VALOR, UNIDADE, CUSTO, MEDIO, ESTGERAL) "
                    "values (:ID, :ID, :NOME, :CLASSE, :VALOR, :UNIDADE, :CUSTO, :CUSTO, :ESTOQUE)"_s,
                    {{"ID", id},
                     {"NOME", QString::fromUtf8(p.nome)},
                     {"CLASSE", groupId},
                     {"VALOR", p.valor},
                     {"UNIDADE", QString::fromUtf8(p.unidade)},
                     {"CUSTO", p.custo},
                     {"ESTOQUE", p.estoque}});
            // Each product's opening stock also gets an ESTFIC entry dated today. Its CODIGO is
            // the product ID as text.
            db.exec(u"insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) "
                    "values (GEN_ID(ESTFIC,1), :CODIGO, :DATA, 'Estoque Inicial', :ENTRADA)"_s,
                    {{"CODIGO", QString::number(id)}, {"DATA", today}, {"ENTRADA", p.estoque}});
            ++productsMade;
        }
    }
    tx.commit();
    // For the tables above the summary reads 3 categories, 12 rooms, 4 payment forms, 3 groups and
    // 6 products.
    return {u"Dados de demonstração: %1 categorias, %2 quartos, %3 formas de pagamento, %4 grupos, %5 produtos com estoque"_s
                .arg(std::size(categories))
                .arg(roomsMade)
                .arg(std::size(payments))
                .arg(groups.size())
                .arg(productsMade)};
}

} // namespace vellamar
