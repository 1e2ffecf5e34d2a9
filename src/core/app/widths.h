// How many characters the columns that texts are cut to hold, named once:
// a text longer than its column is cut here rather than refused by the
// database in the middle of a closing.
#pragma once

namespace vellamar::widths {

constexpr int Operador = 15;            // CAIXA.ATEND, FINANCEIRO.ATENDENTE
constexpr int Permanencia = 38;         // FINANCEIRO.PERMANENCIA
constexpr int HistoricoFinanceiro = 39; // FINANCEIRO.HISTORICO as a closing writes it
constexpr int HistoricoEstoque = 50;    // ESTFIC.HISTORICO
constexpr int NomeConsumo = 35;         // CONSUMO.NOME
constexpr int Hospede = 40;             // QUARTOS.HOSPEDE
constexpr int Acao = 40;                // HISTORICO.ACAO

} // namespace vellamar::widths
