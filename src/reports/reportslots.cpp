/*
 * Maps slot numbers to their stored report names and keeps one ReportSlotSettings per slot in a
 * fixed array. Index 0 is a scratch entry that every out-of-range slot number falls back to, so
 * callers always get a usable reference.
 */
#include "reports/reportslots.h"

namespace tovrin {

QString reportSlotName(int slot)
{
    static const char *const kNames[] = {
        "AFAkulcsLista", "FizetesmodLista", "HelyTorzsLista", "Ingatlanlista", "IngatlanBesorolasLista",
        "KomfortLista", "MunkatarsLista", "PartnerLista", "PenzintezetLista", "EloszamlaLista",
        "SzerzodesLista", "SzolgTetelLista", "UtcaTorzsLista", "SzamlaLista", "BefizLista",
        "befiz_fizmod_tabla1", "befiz_fizmod_tabla2", "Szerzodes_egyenleg_tablazatLista", "SzlaJogcLista",
        "Szamla_nyilvantartasLista", "befiz_fizmod_tablaLista", "QuickReport_KartonLista",
        "szamlazott_tetel_lista", "tamogatasLista", "BIZLista", "Lista", "AFALista1", "AFALista2",
    };
    // The count comes from the table itself, so a slot past its last name gives an empty QString
    // instead of reading beyond the array; slot 1 takes kNames[0], slot 2 kNames[1].
    constexpr int count = int(sizeof kNames / sizeof kNames[0]);
    if (slot < 1 || slot > count)
        return QString();
    return QString::fromLatin1(kNames[slot - 1]);
}

const ReportSlotColumn *ReportSlotSettings::column(int fieldno) const
{
    // A linear search in list order: the first column with that fieldno wins, and nullptr means
    // the slot holds no such column.
    for (const ReportSlotColumn &c : columns)
        if (c.fieldno == fieldno)
            return &c;
    return nullptr;
}

ReportSlotSettings &ReportSlots::slot(int slot)
{
    // Slot 0, a negative number or 121 all land on m_slots[0], so writes through them never reach
    // a named slot.
    return m_slots[(slot >= 1 && slot <= kReportSlotCount) ? slot : 0];
}

const ReportSlotSettings &ReportSlots::slot(int slot) const
{
    return m_slots[(slot >= 1 && slot <= kReportSlotCount) ? slot : 0];
}

void ReportSlots::clear()
{
    // Every entry, the scratch one included, returns to its defaults: present is false and kod is
    // -1 again.
    m_slots.fill(ReportSlotSettings());
}

} // namespace tovrin
