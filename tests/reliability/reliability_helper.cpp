// One workstation doing one thing, for the reliability tests: opens the
// database at LOCATION (a file, or host[/port]:path), says READY, waits to be
// released, does its action through the program's own core routines and
// prints what the operator would be told:
//
//   RESULT done <number>         the work was written (note, movement, reservation)
//   RESULT refused <text>        a Refusal, as the window shows it
//   RESULT dberror <text>        a database failure (nothing written)
//   RESULT unknown <text>        the commit's outcome is unknown
//   SETTLED recorded|notrecorded|down <text>   with --settle, after unknown
//   RESULT openfailed <text>     the database could not be opened
//
// Usage: reliability_helper LOCATION ACTION [ARGS] [--go-stdin] [--start-file F]
//                           [--delay MS] [--settle [--settle-after MS]]
//   close ROOM NOTE AMOUNT    closes the room's account (payment form 1);
//                             with --as-shown, as the payment window does:
//                             with the stay and the consumption total read
//                             before the start
//   addline ROOM CODE QUANT   charges QUANT of product CODE to the stay the
//                             room held before the start
//   checkin ROOM DATE TIME    check-in at DATE (yyyy-MM-dd) TIME (HH:mm:ss)
//   opencash AMOUNT           opens the cash
//   closecash NUMBER          closes cash movement NUMBER
//   reserve ROOMID DATE       reserves the room for that one day
// Line breaks of a message are printed as " | ".
#include "core/app/database.h"
#include "core/app/indoubt.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/cash/cash.h"
#include "core/main/reservations.h"
#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "core/stays/consumption.h"
#include "core/stays/roomstate.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;

namespace {

void say(const QString &kind, const QString &text)
{
    QString flat = text;
    flat.replace(u'\n', u" | "_s);
    const QByteArray line = (flat.isEmpty() ? kind + u"\n"_s : kind + u" "_s + flat + u"\n"_s).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

QString argAfter(const QStringList &args, const QString &flag)
{
    const qsizetype i = args.indexOf(flag);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: reliability_helper LOCATION ACTION [ARGS] [--go-stdin] [--start-file F] [--delay MS] "
                   "[--settle]\n",
                   stderr);
        return 2;
    }
    const QString location = args.at(1);
    const QString action = args.at(2);
    const QString a1 = args.value(3), a2 = args.value(4), a3 = args.value(5);
    session().operatorName = u"MARIA"_s;

    Database db;
    try {
        db.open(location);
        db.setOperator(u"MARIA"_s);
    } catch (const DbError &e) {
        say(u"RESULT openfailed"_s, e.userMessage() + u" / "_s + e.engineText());
        return 0;
    }
    Database &logon = db;

    // What the action needs is read before the start, so the released
    // workstations all begin with the write itself.
    stays::ClosingInput closing;
    std::optional<stays::StayKey> stay;
    std::optional<stays::Product> product;
    InDoubtWrite doubt;
    try {
        if (action == u"close"_s) {
            closing.code = a1;
            closing.stayText = u"Permanencia : 14:05 a 16:20"_s;
            closing.noteText = stays::noteText(a2.toInt());
            closing.amount = Money::fromReais(a3.toDouble());
            closing.form = stays::paymentForms(logon).value(0);
            closing.operatorName = u"MARIA"_s;
            if (args.contains(u"--as-shown"_s)) {
                closing.stay = stays::currentStay(db, a1);
                closing.consumptionTotal = stays::loadConsumption(db, a1).total;
            }
            doubt = stays::closingInDoubt(logon, closing);
        } else if (action == u"addline"_s) {
            stay = stays::currentStay(db, a1);
            product = stays::findProduct(db, a2);
            if (!stay || !product) {
                say(u"RESULT openfailed"_s, u"no stay or no product"_s);
                return 0;
            }
            doubt.unknown = outcomeUnknownText(u"o consumo foi gravado"_s);
        } else if (action == u"checkin"_s) {
            doubt = stays::checkInInDoubt(logon, a1, QDate::fromString(a2, Qt::ISODate),
                                          QTime::fromString(a3, u"HH:mm:ss"_s));
        } else if (action == u"opencash"_s) {
            doubt = cashInDoubt(logon, true, 0);
        } else if (action == u"closecash"_s) {
            doubt = cashInDoubt(logon, false, a1.toInt());
        } else if (action == u"reserve"_s) {
            doubt.unknown = outcomeUnknownText(u"a reserva foi gravada"_s);
            doubt.stillDown = u"Confira o mapa de reservas."_s;
            const int roomId = a1.toInt();
            const QDate day = QDate::fromString(a2, Qt::ISODate);
            doubt.readBack = [&db, roomId, day] {
                const bool there =
                    reservations::findSpan(reservations::loadSpans(db, day, day), roomId, day) != nullptr;
                return ReadBack{there, there ? u"A reserva foi gravada."_s : u"A reserva não foi gravada."_s};
            };
        } else {
            std::fputs("unknown action\n", stderr);
            return 2;
        }
    } catch (const DbError &e) {
        say(u"RESULT openfailed"_s, e.userMessage() + u" / "_s + e.engineText());
        return 0;
    }

    say(u"READY"_s, {});
    if (args.contains(u"--go-stdin"_s)) {
        std::string line;
        std::getline(std::cin, line);
    }
    const QString startFile = argAfter(args, u"--start-file"_s);
    if (!startFile.isEmpty()) {
        // Every workstation polls the same file: released within a fraction
        // of a millisecond of each other. Bounded: 60 s.
        for (int i = 0; i < 600000 && !QFile::exists(startFile); ++i)
            QThread::usleep(100);
    }
    // When it was let go, in microseconds of the wall clock (one clock for
    // every process of the machine): the test tells how close together
    // the workstations started.
    say(u"RELEASED"_s, QString::number(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count()));
    const int delay = argAfter(args, u"--delay"_s).toInt();
    if (delay > 0)
        QThread::usleep(static_cast<unsigned long>(delay) * 1000);

    try {
        if (action == u"close"_s) {
            stays::closeAccount(logon, closing);
            say(u"RESULT done"_s, QString::number(a2.toInt()));
        } else if (action == u"addline"_s) {
            stays::addConsumption(db, *stay, product->nome, stays::ConsumptionEntry{product->codigo, a3.toDouble(),
                                                                                     product->valor});
            say(u"RESULT done"_s, a2);
        } else if (action == u"checkin"_s) {
            const stays::CheckInResult r = stays::checkIn(logon, a1, QDate::fromString(a2, Qt::ISODate),
                                                          QTime::fromString(a3, u"HH:mm:ss"_s));
            if (r.outcome == stays::CheckInResult::Done)
                say(u"RESULT done"_s, QString::number(r.nota));
            else
                say(u"RESULT refused"_s, stays::checkInRefusal(r, a1));
        } else if (action == u"opencash"_s) {
            const Money amount = Money::fromReais(a1.toDouble());
            say(u"RESULT done"_s, QString::number(openCash(logon, amount, u"MARIA"_s)));
        } else if (action == u"closecash"_s) {
            closeCash(logon, a1.toInt(), CashCount{std::nullopt, u"JOAO"_s, std::nullopt});
            say(u"RESULT done"_s, a1);
        } else if (action == u"reserve"_s) {
            const QDate day = QDate::fromString(a2, Qt::ISODate);
            say(u"RESULT done"_s, QString::number(reservations::reserve(db, a1.toInt(), u"HOSPEDE"_s, day, day)));
        }
    } catch (const Refusal &r) {
        say(u"RESULT refused"_s, r.message());
    } catch (const DbError &e) {
        if (!e.isOutcomeUnknown()) {
            say(u"RESULT dberror"_s, e.userMessage() + u" / "_s + e.engineText());
            return 0;
        }
        say(u"FAILED"_s, e.engineText() + u" at "_s + e.statement().simplified().left(60));
        say(u"RESULT unknown"_s, doubt.unknown);
        if (args.contains(u"--settle"_s)) {
            // The operator reads the first message before the program
            // reconnects (the window waits for its OK).
            const int pause = argAfter(args, u"--settle-after"_s).toInt();
            if (pause > 0)
                QThread::msleep(static_cast<unsigned long>(pause));
            const Settled s = settleInDoubt(db, doubt, 5000);
            say(u"SETTLED "_s + (!s.reconnected ? u"down"_s : s.recorded ? u"recorded"_s : u"notrecorded"_s),
                s.message);
        }
    }
    return 0;
}
