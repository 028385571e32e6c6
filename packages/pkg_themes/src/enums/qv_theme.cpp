/*
 * Turns a QVTheme into its qualified name, such as "QVTheme.Fremko". A value outside the seven
 * enumerators falls out of the switch and becomes "QVTheme." followed by its integer.
 */
#include "pkg_themes/src/enums/qv_theme.h"

QString toString(QVTheme theme) {
    switch (theme) {
    case QVTheme::Default: return QStringLiteral("QVTheme.Default");
    case QVTheme::Vexal: return QStringLiteral("QVTheme.Vexal");
    case QVTheme::MIRVO: return QStringLiteral("QVTheme.MIRVO");
    case QVTheme::Tolvik: return QStringLiteral("QVTheme.Tolvik");
    case QVTheme::Orbelt: return QStringLiteral("QVTheme.Orbelt");
    case QVTheme::Fremko: return QStringLiteral("QVTheme.Fremko");
    case QVTheme::Barnex: return QStringLiteral("QVTheme.Barnex");
    }
    return QStringLiteral("QVTheme.") + QString::number(int(theme));
}
