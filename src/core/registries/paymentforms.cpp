#include "core/registries/paymentforms.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &paymentFormsTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t = keyedTable(u"FORMAPAGA"_s);
        t.maxKey = kMaxPaymentFormId;
        t.fields = {keyField(u"Codigo"_s), nameField(u"Descrição"_s, 40, u"DESCRIÇÂO"_s)};
        return t;
    }();
    return tableSpec;
}

} // namespace vellamar::registries
