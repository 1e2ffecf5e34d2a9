#include "core/registries/paymentforms.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &paymentFormsTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t = keyedTable(u"FORMAPAGA"_s);
        t.maxKey = kMaxPaymentFormId;
        // DINHEIRO 1: the form's receipts are counted in the drawer when the
        // cash is closed.
        // The window binds it to a check box of its own.
        const Field dinheiro = makeField(u"DINHEIRO"_s, u"Dinheiro na gaveta"_s, FieldKind::Integer);
        t.fields = {keyField(u"Codigo"_s), nameField(u"Descrição"_s, 40, u"DESCRIÇÂO"_s), dinheiro};
        return t;
    }();
    return tableSpec;
}

} // namespace vellamar::registries
