/*
 * The English text set for the production-folder selector: its label and hint, under the language
 * code "en".
 */
#pragma once

#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"

class MirvoPelkCounterTextEn : public MirvoPelkCounterText {
public:
    QString localeName() const override { return QStringLiteral("en"); }
    QString productionFolderLabel() const override { return QStringLiteral("Production folder"); }
    QString productionFolderHint() const override { return QStringLiteral("Select the production folder"); }
};
