// The window's words for what the batch refuses and has to say, in the interface language.
#pragma once

#include <QString>

#include "batch/batch_report.h"
#include "engine/error.h"
#include "ui/language_texts.h"

namespace quor {

QString RefusalText(const LanguageTexts& texts, const Refusal& refusal);
QString NoticeText(const LanguageTexts& texts, const Notice& notice);
// Why a run failed to start or commit: the run core's words, or the language's where it has them.
QString FailureText(const LanguageTexts& texts, const Error& failure);

}  // namespace quor
