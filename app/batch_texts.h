// The window's words for what the batch refuses and has to say, in the interface language.
#pragma once

#include <QString>

#include <string>
#include <system_error>

#include "batch/batch_report.h"
#include "engine/error.h"
#include "ui/language_texts.h"

namespace quor {

QString RefusalText(const LanguageTexts& texts, const Refusal& refusal);
QString NoticeText(const LanguageTexts& texts, const Notice& notice);
// Why a run failed to start or commit: the run core's words, or the language's where it has them.
QString FailureText(const LanguageTexts& texts, const Error& failure);
// A failure of the engine or the index as "FILE: reason", the reason in the language's words
// where it is one of the system's common ones.
QString ErrorText(const LanguageTexts& texts, const Error& failure);
// The language's words for the system's reason `code`, or `systemWords` for a reason it has no
// words for (and for a reason of the engine's own, which has no code).
QString ReasonText(const LanguageTexts& texts, std::error_code code, const std::string& systemWords);

}  // namespace quor
