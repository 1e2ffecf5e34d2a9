// The one operator-facing refusal: an action the program declines before
// writing anything (a closed cash, a room taken meanwhile, a bad value, a
// duplicate or referenced record). message() is Portuguese and complete, to
// be shown as it stands. Database failures are DbError; everything a window
// must tell the operator and is not a database failure is a Refusal.
#pragma once

#include <QString>
#include <stdexcept>

namespace vellamar {

class Refusal : public std::runtime_error
{
public:
    explicit Refusal(QString message)
        : std::runtime_error(message.toStdString()), m_message(std::move(message)) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The operator stopped a long piece of work (a backup, a restore) before it
// finished; whatever it wrote is discarded.
class Cancelled : public Refusal
{
public:
    Cancelled() : Refusal(QStringLiteral("Operação cancelada.")) {}
};

} // namespace vellamar
