/*
 * Drives the Firebird services manager and a few direct attachments. backup streams a database's
 * backup into a QIODevice, restore feeds one from a QIODevice into a new database file, shutDown
 * and bringOnline change a database's mode, and the remaining functions read its allocated size,
 * deactivate its database triggers or drop it. The private Service class owns one service
 * attachment. Each action builds a tagged request, starts it, then polls with query and walk,
 * moving data in or out until the service reports nothing more. Every engine failure becomes a
 * DbError through raise, carrying a Portuguese message, the engine's text and its SQL code.
 */
#include "core/backup/backupservice.h"

#include "core/app/database.h"
#include "core/app/fbstatus.h"
#include "core/app/firebird.h"

#include <QIODevice>

#include <ibase.h>

#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::fbservice {

namespace {

// A query answer holds at most this much; the length fields are 16 bits.
constexpr unsigned short kAnswerSize = 32768;
// Backup bytes sent to a restore in one query, at most.
constexpr int kStdinChunk = 32000;

using fbstatus::failed;
using fbstatus::statusText;

[[noreturn]] void raise(const ISC_STATUS *status, const QString &what)
{
    // Always throws. what, when given, is put before the message describeEngineError builds from
    // the engine text and the SQL code, so the user sees which step failed.
    const QString engine = statusText(status);
    QString user = describeEngineError(engine, QString::number(isc_sqlcode(status)));
    if (!what.isEmpty())
        user = what + u" "_s + user;
    throw DbError(user, engine, QString::number(isc_sqlcode(status)));
}

void putShortString(std::string &b, char tag, const QByteArray &value)
{
    // The item is laid out as the tag, then a two-byte little-endian length, then the bytes:
    // "stdout" becomes tag, 6, 0 and six characters.
    b.push_back(tag);
    b.push_back(char(value.size() & 0xff));
    b.push_back(char((value.size() >> 8) & 0xff));
    b.append(value.constData(), size_t(value.size()));
}

void putInt(std::string &b, char tag, quint32 value)
{
    // The tag is followed by four little-endian bytes, so 1 becomes 01 00 00 00.
    b.push_back(tag);
    for (int i = 0; i < 4; ++i)
        b.push_back(char((value >> (8 * i)) & 0xff));
}

int readShort(const char *p)
{
    // The mask keeps lengths from 32768 to 65535 positive; without it the signed result would be
    // negative.
    return int(isc_vax_integer(p, 2)) & 0xffff;
}

QByteArray fileName(const QString &path)
{
    // The engine takes file names in the local 8-bit encoding.
    return path.toLocal8Bit();
}

// One attachment to a services manager, detached when it goes.
class Service
{
public:
    explicit Service(const Target &target)
    {
        // The buffer starts with the two version bytes; user, password and, when set, role follow
        // with one-byte lengths. They come from dbLoginFor(target.location()), the same login a
        // database connection to that location uses.
        std::string spb;
        spb.push_back(char(isc_spb_version));
        spb.push_back(char(isc_spb_current_version));
        auto add = [&spb](char tag, const QByteArray &value) {
            spb.push_back(tag);
            spb.push_back(char(value.size()));
            spb.append(value.constData(), size_t(value.size()));
        };
        const DbLogin login = dbLoginFor(target.location());
        add(char(isc_spb_user_name), login.user.toUtf8());
        add(char(isc_spb_password), login.password.toUtf8());
        if (!login.role.isEmpty())
            add(char(isc_spb_sql_role_name), login.role.toUtf8());
        const QByteArray name = target.serviceName().toLocal8Bit();
        ISC_STATUS_ARRAY status{};
        isc_service_attach(status, 0, name.constData(), &m_handle, static_cast<unsigned short>(spb.size()),
                           spb.data());
        // Throws on failure, so a Service that exists always holds an attached handle until
        // detach.
        if (failed(status))
            raise(status, u"Não foi possível falar com o gerenciador de serviços do banco de dados."_s);
    }
    ~Service() { detach(); }
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    void detach()
    {
        // Safe to call twice: m_handle is zeroed, so the destructor does nothing after an early
        // detach. Detach errors are ignored.
        if (m_handle) {
            ISC_STATUS_ARRAY status{};
            isc_service_detach(status, &m_handle);
            m_handle = 0;
        }
    }

    void start(const std::string &request, const QString &what)
    {
        ISC_STATUS_ARRAY status{};
        isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()), request.data());
        if (failed(status))
            raise(status, what);
    }

    // One query: send holds the items to send (without isc_info_end),
    // items the items asked for. Answers into m_answer.
    const char *query(const std::string &send, const std::string &items, const QString &what)
    {
        std::string s;
        // Wait at most a second for the service's output each time (an
        // info item: tag, two-byte length, four-byte value).
        s.push_back(char(isc_info_svc_timeout));
        s.push_back(char(4));
        s.push_back(char(0));
        for (int i = 0; i < 4; ++i)
            s.push_back(char(i == 0 ? 1 : 0));
        s += send;
        s.push_back(char(isc_info_end));
        // The answer buffer is refilled on every call; the pointer returned stays valid only until
        // the next query.
        m_answer.assign(kAnswerSize, 0);
        ISC_STATUS_ARRAY status{};
        isc_service_query(status, &m_handle, nullptr, static_cast<unsigned short>(s.size()), s.data(),
                          static_cast<unsigned short>(items.size()), items.data(), kAnswerSize, m_answer.data());
        if (failed(status))
            raise(status, what);
        return m_answer.data();
    }
    const char *answerEnd() const { return m_answer.data() + m_answer.size(); }

    // Reads the service's text output until it ends: a service that fails
    // reports it through the query.
    void finish(const QString &what)
    {
        // Asks only for output lines and throws them away. The loop ends when a walk finds nothing
        // more or meets an unknown tag, and a failure of the service surfaces as a DbError from
        // query.
        const std::string items(1, char(isc_info_svc_line));
        for (;;) {
            query({}, items, what);
            const bool more = walk(
                what,
                [](char tag, const char *&p, bool &further) {
                    if (tag != char(isc_info_svc_line))
                        return false;
                    const int n = readShort(p);
                    p += 2 + n;
                    // An empty line means the output has ended, so only a non-empty one asks for
                    // another round.
                    further = further || n > 0;
                    return true;
                },
                true);
            if (!more)
                return;
        }
    }

    // Walks the last answer. Every item but "nothing yet" goes to
    // item(tag, p, further), which reads it, moves p past it, sets further
    // when the service has more to say, and returns false for a tag it does
    // not know: that throws, or with unknownEnds ends the walk with nothing
    // more to come. True when the service has more to say.
    template <class Item>
    bool walk(const QString &what, Item item, bool unknownEnds = false) const
    {
        const char *p = m_answer.data();
        bool more = false;
        // The three "not yet" tags carry no length, so they only mark that more will come and p
        // needs no moving.
        while (p < answerEnd() && *p != char(isc_info_end)) {
            const char tag = *p++;
            switch (tag) {
            case isc_info_truncated:
            case isc_info_svc_timeout:
            case isc_info_data_not_ready:
                more = true;
                break;
            default:
                if (!item(tag, p, more)) {
                    if (unknownEnds)
                        return false;
                    throw DbError(what + u" Resposta inesperada do gerenciador de serviços."_s,
                                  u"unexpected service answer %1"_s.arg(int(uchar(tag))), {});
                }
            }
        }
        return more;
    }

private:
    isc_svc_handle m_handle = 0;
    std::vector<char> m_answer;
};

} // namespace

QString Target::location() const
{
    // A local target is the bare path, which the embedded engine opens; a server "srv" with
    // "/d/x.fdb" gives "srv:/d/x.fdb".
    return server.isEmpty() ? path : server + QLatin1Char(':') + path;
}

QString Target::serviceName() const
{
    // Same form as location(): the services manager of the engine that holds the database.
    return server.isEmpty() ? u"service_mgr"_s : server + u":service_mgr"_s;
}

void backup(const Target &target, QIODevice &out, const ByteProgress &progress, const std::atomic<bool> *cancel)
{
    const QString what = u"O backup falhou."_s;
    Service svc(target);
    std::string request(1, char(isc_action_svc_backup));
    putShortString(request, char(isc_spb_dbname), fileName(target.path));
    // "stdout": the backup comes back through this connection.
    putShortString(request, char(isc_spb_bkp_file), "stdout");
    // After start, each query asks for as much of the backup stream as fits in one answer. Each
    // item is a two-byte length followed by that many bytes, written straight to out.
    svc.start(request, what);

    const std::string items(1, char(isc_info_svc_to_eof));
    qint64 total = 0;
    for (;;) {
        if (cancel && cancel->load()) {
            // Detached before throwing, so the service attachment goes at once; the destructor
            // then finds m_handle zero.
            svc.detach();
            throw Cancelled();
        }
        svc.query({}, items, what);
        const bool more = svc.walk(what, [&](char tag, const char *&p, bool &further) {
            if (tag != char(isc_info_svc_to_eof))
                return false;
            const int n = readShort(p);
            p += 2;
            if (n > 0) {
                if (out.write(p, n) != n)
                    throw DbError(u"Não foi possível gravar o arquivo de backup: %1"_s.arg(out.errorString()),
                                  out.errorString(), {});
                total += n;
                further = true;
            }
            p += n;
            return true;
        });
        if (progress)
            progress(total);
        if (!more)
            break;
    }
    // A service that ends without an error status but sent no bytes has made no backup.
    if (total == 0)
        throw DbError(what + u" O servidor não enviou dados."_s, u"empty backup stream"_s, {});
}

void restore(const Target &target, QIODevice &in, const ByteProgress &progress)
{
    const QString what = u"O backup não pôde ser restaurado."_s;
    Service svc(target);
    std::string request(1, char(isc_action_svc_restore));
    // "stdin": the backup is sent through this connection as asked for.
    putShortString(request, char(isc_spb_bkp_file), "stdin");
    putShortString(request, char(isc_spb_dbname), fileName(target.path));
    putInt(request, char(isc_spb_options), isc_spb_res_create);
    svc.start(request, what);

    std::string items;
    // Each query asks for the service's output lines and for how many bytes of backup it wants
    // next.
    items.push_back(char(isc_info_svc_line));
    items.push_back(char(isc_info_svc_stdin));
    qint64 sent = 0;
    int wanted = 0;
    int endsSent = 0;
    QByteArray chunk;
    for (;;) {
        std::string send;
        // Data is sent only when the previous answer asked for it; the first query sends nothing
        // and only learns wanted. If the service asks for 65536 bytes, one query sends min(65536,
        // 32000) = 32000 and the next answer asks again.
        if (wanted > 0) {
            // A service that keeps asking after the end was told is not
            // reading this backup.
            if (endsSent > 1000)
                throw DbError(what + u" O arquivo de backup terminou antes do esperado."_s,
                              u"backup stream ended early"_s, {});
            // A read error counts as the end: the service then says the
            // backup is incomplete.
            chunk = in.read(qMin(wanted, kStdinChunk));
            if (chunk.isEmpty())
                ++endsSent;
            // Data for the service's stdin travels as a "line" item; an
            // empty one tells it the backup has ended.
            putShortString(send, char(isc_info_svc_line), chunk);
            sent += chunk.size();
            if (progress)
                progress(sent);
        }
        svc.query(send, items, what);
        // Reset so that an answer with no stdin request leads to a query that sends nothing.
        wanted = 0;
        const bool more = svc.walk(what, [&wanted](char tag, const char *&p, bool &further) {
            if (tag == char(isc_info_svc_line)) {
                const int n = readShort(p);
                p += 2 + n;
                further = further || n > 0;
                return true;
            }
            if (tag == char(isc_info_svc_stdin)) {
                // The stdin request carries a bare four-byte count, with no length prefix.
                wanted = int(isc_vax_integer(p, 4));
                p += 4;
                further = further || wanted > 0;
                return true;
            }
            return false;
        });
        // The loop ends when an answer holds no output line, no stdin request and no timeout or
        // truncation tag.
        if (!more)
            break;
    }
}

void shutDown(const Target &target)
{
    const QString what = u"Não foi possível fechar o banco de dados para a troca."_s;
    Service svc(target);
    std::string request(1, char(isc_action_svc_properties));
    putShortString(request, char(isc_spb_dbname), fileName(target.path));
    request.push_back(char(isc_spb_prp_shutdown_mode));
    request.push_back(char(isc_spb_prp_sm_full));
    // Wait for no one: refused at once while anyone is attached.
    putInt(request, char(isc_spb_prp_attachments_shutdown), 0);
    svc.start(request, what);
    // finish waits for the service to end, so on return the database is shut down or a DbError was
    // thrown.
    svc.finish(what);
}

void bringOnline(const Target &target)
{
    const QString what = u"Não foi possível reabrir o banco de dados."_s;
    Service svc(target);
    std::string request(1, char(isc_action_svc_properties));
    putShortString(request, char(isc_spb_dbname), fileName(target.path));
    request.push_back(char(isc_spb_prp_online_mode));
    request.push_back(char(isc_spb_prp_sm_normal));
    // Puts the database back in normal online mode and, like shutDown, waits for the service to
    // finish.
    svc.start(request, what);
    svc.finish(what);
}

qint64 allocatedBytes(const Target &target)
{
    // Attaches directly rather than through the services manager, and gives page size times
    // allocated pages: 8192-byte pages by 1000 pages gives 8,192,000 bytes.
    const QByteArray loc = target.location().toLocal8Bit();
    const std::string dpb = attachParameters(dbLoginFor(target.location()));
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_attach_database(status, 0, loc.constData(), &db, static_cast<short>(dpb.size()), dpb.data());
    if (failed(status))
        raise(status, {});
    const char items[] = {char(isc_info_page_size), char(isc_info_allocation), char(isc_info_end)};
    char answer[64]{};
    isc_database_info(status, &db, sizeof items, items, sizeof answer, answer);
    ISC_STATUS_ARRAY st2{};
    // The info status is kept aside and the detach reports into st2, so the handle goes before any
    // raise and the info error is the one reported.
    const bool infoFailed = failed(status);
    isc_detach_database(st2, &db);
    if (infoFailed)
        raise(status, {});
    qint64 pageSize = 0;
    qint64 pages = 0;
    // Each answer item is a tag, a two-byte length and a value of that length; an unknown tag
    // stops the walk, and an item that did not come leaves its value 0, so the result is 0.
    for (const char *p = answer; p < answer + sizeof answer && *p != char(isc_info_end);) {
        const char item = *p++;
        const int n = readShort(p);
        p += 2;
        const qint64 value = isc_vax_integer(p, static_cast<short>(n));
        p += n;
        if (item == char(isc_info_page_size))
            pageSize = value;
        else if (item == char(isc_info_allocation))
            pages = value;
        else
            break;
    }
    return pageSize * pages;
}

void switchOffDatabaseTriggers(const Target &target)
{
    const QByteArray loc = target.location().toLocal8Bit();
    std::string dpb = attachParameters(dbLoginFor(target.location()));
    // This attachment itself fires none of them.
    dpb.push_back(char(isc_dpb_no_db_triggers));
    dpb.push_back(char(1));
    dpb.push_back(char(1));
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_attach_database(status, 0, loc.constData(), &db, static_cast<short>(dpb.size()), dpb.data());
    if (failed(status))
        raise(status, {});
    // Database triggers have no table; the names are quoted as they stand.
    static const char sql[] =
        "execute block as declare n varchar(63); begin "
        "for select trim(rdb$trigger_name) from rdb$triggers where rdb$relation_name is null "
        "and coalesce(rdb$system_flag, 0) = 0 and coalesce(rdb$trigger_inactive, 0) = 0 into :n do "
        "execute statement 'alter trigger \"' || replace(n, '\"', '\"\"') || '\" inactive'; end";
    isc_tr_handle tr = 0;
    // One transaction runs the block. For each active, non-system trigger with no table, it runs
    // an ALTER TRIGGER ... INACTIVE; doubling the quotes makes a trigger named a"b come out as
    // "a""b".
    isc_start_transaction(status, &tr, 1, &db, 0, nullptr);
    if (!failed(status))
        isc_dsql_execute_immediate(status, &db, &tr, 0, sql, SQL_DIALECT_V6, nullptr);
    if (!failed(status))
        isc_commit_transaction(status, &tr);
    ISC_STATUS_ARRAY st2{};
    // On any failure the transaction is rolled back before the detach, so no trigger is left half
    // switched off.
    if (failed(status)) {
        if (tr)
            isc_rollback_transaction(st2, &tr);
        isc_detach_database(st2, &db);
        raise(status, {});
    }
    isc_detach_database(st2, &db);
}

void dropDatabase(const Target &target)
{
    const QByteArray loc = target.location().toLocal8Bit();
    const std::string dpb = attachParameters(dbLoginFor(target.location()));
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_attach_database(status, 0, loc.constData(), &db, static_cast<short>(dpb.size()), dpb.data());
    if (failed(status))
        raise(status, {});
    // On success isc_drop_database also ends the attachment; only on failure is the handle
    // detached here before raising.
    isc_drop_database(status, &db);
    if (failed(status)) {
        ISC_STATUS_ARRAY st2{};
        isc_detach_database(st2, &db);
        raise(status, {});
    }
}

} // namespace vellamar::fbservice
