/*
 * The Dutch text set for the production-folder selector: its label and hint, under the language
 * code "nl".
 */
#pragma once

#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"

class MirvoPelkCounterTextNl : public MirvoPelkCounterText {
public:
    QString localeName() const override { return QStringLiteral("nl"); }
    QString productionFolderLabel() const override { return QStringLiteral("Productie map"); }
    QString productionFolderHint() const override { return QStringLiteral("Selecteer de productie map"); }
};
