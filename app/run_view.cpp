// The run view's columns, its texts and its rows.
#include "app/run_view.h"

#include <QEvent>
#include <QHeaderView>

#include "app/run_grid_model.h"
#include "ui/language_texts.h"
#include "ui/percent_bar_delegate.h"

namespace quor {
namespace {

constexpr int kNameColumnWidth = 260;
constexpr int kColumnWidth = 120;

}  // namespace

// The view is the parent of both the model and the bar's delegate, so Qt deletes them with it;
// setting a model or a delegate alone would not pass ownership.
RunView::RunView(QWidget* parent) : QTableView(parent), model_(new RunGridModel(this)) {
  setObjectName(QStringLiteral("runGrid"));
  setModel(model_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // The hidden header still governs the column widths.
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setShowGrid(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegateForColumn(RunGridModel::kBarColumn, new PercentBarDelegate(this));
  Retranslate();
  hide();
}

void RunView::StartRun(std::vector<std::string> entryNames) {
  model_->StartRun(std::move(entryNames));
  setColumnWidth(RunGridModel::kNameColumn, kNameColumnWidth);
}

void RunView::Show(const RunSnapshot& snapshot) { model_->Show(snapshot); }

void RunView::changeEvent(QEvent* event) {
  // The new texts reach the cells through the model's signals, so a change during a run keeps the
  // rows.
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QTableView::changeEvent(event);
}

void RunView::Retranslate() {
  const LanguageTexts t = LanguageTexts::Translated();
  setAccessibleName(t.runGridName);
  // The order must be that of RunGridModel::Column, since the model looks a text up by column
  // number.
  model_->SetTexts({t.gridFileColumn, t.gridDoneColumn, t.gridCountColumn, t.gridPercentColumn, t.gridBarColumn},
                   t.entryFailed);
}

}  // namespace quor
