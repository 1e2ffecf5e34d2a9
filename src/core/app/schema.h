// The base schema (creating a new database) and the upgrade run at every
// start against whatever database was opened.
#pragma once

#include "core/app/refusal.h"

#include <QString>
#include <QStringList>

namespace vellamar {

class Database;

// The statements of a script in isql form (";" between statements, SET TERM
// for trigger bodies), comments removed.
QStringList splitSqlScript(const QString &script);

// The creation script shipped with the program.
QString baseSchemaScript();

// Runs the base schema script on an empty, open database.
void createBaseSchema(Database &db);

// Creates the local database file with the base schema when it does not
// exist yet. Returns true when it created it. The file appears under its
// name only once complete; on failure nothing is left and DbError is thrown.
bool ensureLocalDatabase(const QString &path);

struct UpgradeReport
{
    QStringList definitions;  // every definition statement executed
    bool columnStepsStopped = false;
    QString columnStepsError; // the failure that ended the column steps
    // Objects that could not be added (name: engine text); the program
    // still starts, and says so.
    QStringList problems;

    // What was left undone, for whoever looks after the database; empty
    // when the upgrade is complete.
    QString incomplete() const;
};

// The upgrade could not make a table the program needs: start-up tells the
// operator and ends.
class UpgradeError : public Refusal
{
public:
    using Refusal::Refusal;
};

// The start-up upgrade: brings a database made by an earlier version to what
// the creation script makes. Three column steps in one guarded block, then
// the reservation-map table, then every generator, index and trigger of the
// script that is missing. Every definition is the creation script's own. A
// failed reservation step throws UpgradeError.
UpgradeReport runUpgrade(Database &db);

} // namespace vellamar
