/*
 * Names the catalogue's themes as an enum, with kQVThemeValues for iterating over them and
 * toString for printing them.
 */
#pragma once
// The themes of the catalogue, in catalogue order.

#include <QString>

#include <array>

enum class QVTheme { Default, Vexal, MIRVO, Tolvik, Orbelt, Fremko, Barnex };

// Written out by hand, so a new enumerator must be added here too, in the same order.
inline constexpr std::array<QVTheme, 7> kQVThemeValues{QVTheme::Default, QVTheme::Vexal,  QVTheme::MIRVO,
                                                       QVTheme::Tolvik,  QVTheme::Orbelt, QVTheme::Fremko,
                                                       QVTheme::Barnex};

// "QVTheme.Orbelt"
QString toString(QVTheme theme);
