// Tests of the compression type dialog: which row is marked, the blink, the chosen code, closing.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>

#include "ui/type_dialog.h"
#include "ui/flat_button.h"

using quor::TypeDialog;
using quor::FlatButton;

namespace {

// The dialog's parts, by their object names.
template <typename Part>
Part* Named(const TypeDialog& dialog, const char* name) {
  auto* part = dialog.findChild<Part*>(QLatin1String(name));
  // Ends the program, so the callers use the pointer without a null check. The class name in the
  // message comes from Part's meta object, which is why Part has to be a QObject class.
  if (part == nullptr) qFatal("the type dialog holds no %s named %s", Part::staticMetaObject.className(), name);
  return part;
}
std::array<QLabel*, 3> Marks(const TypeDialog& dialog) {
  // Index 0, 1, 2 is the row from top to bottom. Buttons keeps the same order, because the tests
  // use one row number for both arrays.
  return {Named<QLabel>(dialog, "type10Mark"), Named<QLabel>(dialog, "type20Mark"), Named<QLabel>(dialog, "type2XMark")};
}
std::array<FlatButton*, 3> Buttons(const TypeDialog& dialog) {
  return {Named<FlatButton>(dialog, "type10Button"), Named<FlatButton>(dialog, "type20Button"),
          Named<FlatButton>(dialog, "type2XButton")};
}
QTimer& BlinkTimer(const TypeDialog& dialog) { return *Named<QTimer>(dialog, "blinkTimer"); }
// QTimer's timeout is a private signal that other classes cannot emit, so it is invoked by name.
// The call is direct within one thread: the mark has stepped when it returns, whether or not the
// timer is running. A failed QVERIFY leaves just this helper; the test is marked as failed but its
// next lines still run.
void StepBlink(const TypeDialog& dialog) { QVERIFY(QMetaObject::invokeMethod(&BlinkTimer(dialog), "timeout")); }

}  // namespace

// Shows a TypeDialog, works it by mouse, keyboard and hand-delivered timer ticks, and reads the
// outcome from its child widgets, result() and chosenType(). The rows 0, 1 and 2 answer to the
// codes 1, 2 and 0x0102, both for marking a type and for the choice that comes back. A mark is set
// before the dialog is shown, since the showing is what brings out the mark, the blink and the
// first focus. Tests that check the outcome right after a click set the fade to 0 ms first.
class TestTypeDialog : public QObject {
  Q_OBJECT

 private slots:
  void buttonsCarryTheTypeNamesInRowOrder() {
    TypeDialog dialog;
    QCOMPARE(Buttons(dialog)[0]->text(), QStringLiteral("Type 1.0 - Denso, Generation 5, 6"));
    QCOMPARE(Buttons(dialog)[1]->text(), QStringLiteral("Type 2.0 - Aisin, Generation 5"));
    QCOMPARE(Buttons(dialog)[2]->text(), QStringLiteral("Type 2.X - Aisin, Generation 6"));
    // The arrays are filled by object name, so their order says nothing about the places on
    // screen; these two lines check those.
    QVERIFY(Buttons(dialog)[0]->y() < Buttons(dialog)[1]->y());
    QVERIFY(Buttons(dialog)[1]->y() < Buttons(dialog)[2]->y());
    for (int row = 0; row < 3; ++row) {
      // Each mark stands beside its own button.
      const QRect button = Buttons(dialog)[static_cast<std::size_t>(row)]->geometry();
      const QRect mark = Marks(dialog)[static_cast<std::size_t>(row)]->geometry();
      // The centre is compared and not the top, because a mark is less high than its button. In
      // row 0 the mark spans 27 to 65 with its centre at 46, inside the button's 27 to 76.
      QVERIFY(mark.center().y() >= button.top());
      QVERIFY(mark.center().y() <= button.bottom());
    }
  }

  void rowsStandWhereTheyWereDesigned_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    // The rows are not evenly spaced: the tops lie 80 and then 77 pixels apart, so they are listed
    // and not computed from a step.
    QTest::newRow("Type 1.0") << 0 << 27;
    QTest::newRow("Type 2.0") << 1 << 107;
    QTest::newRow("Type 2.X") << 2 << 184;
  }
  void rowsStandWhereTheyWereDesigned() {
    QFETCH(int, row);
    QFETCH(int, top);
    TypeDialog dialog;
    QCOMPARE(dialog.size(), QSize(503, 252));
    // Equal smallest and largest sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Base));

    const FlatButton* button = Buttons(dialog)[static_cast<std::size_t>(row)];
    // The button ends at 117 + 385 = 502, one pixel short of the dialog's width of 503.
    QCOMPARE(button->geometry(), QRect(117, top, 385, 50));
    QCOMPARE(button->colours().face, QColor(0x38, 0x4E, 0x77));
    QCOMPARE(button->colours().hovered, QColor(0x1F, 0x2B, 0x41));
    QCOMPARE(button->colours().pressed, QColor(0x6D, 0x90, 0xB8));
    QCOMPARE(button->colours().border, QColor(0xC0, 0xD5, 0xE6));
    QCOMPARE(button->colours().shadow, QColor(Qt::white));
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::white));
    // This is the family asked for, not the one the system found for it, so the check also holds
    // on a machine without that font.
    QCOMPARE(button->font().families().value(0), QStringLiteral("Segoe UI"));
    // pixelSize is -1 for a font sized in points, so this also shows that the size was set in
    // pixels.
    QCOMPARE(button->font().pixelSize(), 19);
    QVERIFY(button->toolTip().isEmpty());

    const QLabel* mark = Marks(dialog)[static_cast<std::size_t>(row)];
    QCOMPARE(mark->geometry(), QRect(16, top, 78, 39));
    QCOMPARE(mark->font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(mark->font().pixelSize(), 32);
    QVERIFY(mark->font().bold());
    QCOMPARE(mark->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  }

  void showingMarksTheRowOfTheMarkedType_data() {
    QTest::addColumn<qint32>("marked");
    QTest::addColumn<int>("row");  // -1: no mark
    QTest::addColumn<bool>("blinking");
    QTest::newRow("Type 1.0") << 1 << 0 << true;
    QTest::newRow("Type 2.0") << 2 << 1 << true;
    QTest::newRow("Type 2.X") << 0x0102 << 2 << true;
    QTest::newRow("new index") << 0 << -1 << false;
    QTest::newRow("mixed types") << -1 << -1 << false;
    // The clock goes by the sign of the code and not by a row being found: 0x0202 marks no row and
    // yet the timer runs, while 0 and -1 leave it stopped.
    QTest::newRow("unknown positive code") << 0x0202 << -1 << true;
  }
  void showingMarksTheRowOfTheMarkedType() {
    QFETCH(qint32, marked);
    QFETCH(int, row);
    QFETCH(bool, blinking);
    TypeDialog dialog;
    dialog.SetMarkedType(marked);
    dialog.show();
    for (int i = 0; i < 3; ++i) {
      QLabel* mark = Marks(dialog)[static_cast<std::size_t>(i)];
      // With row -1 no index matches, so all three marks have to be hidden.
      QCOMPARE(mark->isVisible(), i == row);
      QCOMPARE(mark->text(), QStringLiteral(">>>"));
      QVERIFY(Buttons(dialog)[static_cast<std::size_t>(i)]->isVisible());
    }
    QCOMPARE(BlinkTimer(dialog).isActive(), blinking);
    QCOMPARE(BlinkTimer(dialog).interval(), 600);
    // The keyboard starts on the marked type (the first without a mark), and a screen reader
    // hears why that button is marked.
    QCOMPARE(dialog.focusWidget(), Buttons(dialog)[static_cast<std::size_t>(std::max(row, 0))]);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(Buttons(dialog)[static_cast<std::size_t>(i)]->accessibleDescription(),
               i == row ? QStringLiteral("type of the opened 05.CMP") : QString());
    }
  }

  // The button the keyboard starts on shows its focus from the first frame, marked or not, as
  // a white ring that stands out on the dark face; the others show none.
  void theFocusedButtonShowsAStrongRingFromTheFirstFrame_data() {
    QTest::addColumn<qint32>("marked");
    QTest::addColumn<int>("focusedRow");
    QTest::newRow("new index") << 0 << 0;
    QTest::newRow("Type 2.X marked") << 0x0102 << 2;
  }
  void theFocusedButtonShowsAStrongRingFromTheFirstFrame() {
    QFETCH(qint32, marked);
    QFETCH(int, focusedRow);
    TypeDialog dialog;
    dialog.SetMarkedType(marked);
    dialog.show();
    // A widget has the keyboard focus only while its window is active; a picture taken earlier
    // could lack the ring on the right button too.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    for (int i = 0; i < 3; ++i) {
      FlatButton* button = Buttons(dialog)[static_cast<std::size_t>(i)];
      const QImage look = button->grab().toImage();
      // Inside the frame, clear of the caption: the ring's place on the left edge.
      bool ring = false;
      // Five columns are searched, so the ring may shift a little without failing the test. Column
      // 10 must show the face colour again, which tells a thin ring from a button that is white
      // all over.
      for (int x = 2; x <= 6; ++x) ring = ring || look.pixelColor(x, look.height() / 2) == QColor(Qt::white);
      QCOMPARE(look.pixelColor(10, look.height() / 2), QColor(0x38, 0x4E, 0x77));
      // Compares both ways: a missing ring on the focused button fails, and so does a ring on
      // another one.
      QVERIFY2(ring == (i == focusedRow), qPrintable(button->objectName()));
    }
  }

  void theMarkIsNamedForAScreenReader() {
    TypeDialog dialog;
    for (QLabel* mark : Marks(dialog)) QCOMPARE(mark->accessibleName(), QStringLiteral("type of the opened 05.CMP"));
  }

  void markCyclesThroughItsFourPhases() {
    TypeDialog dialog;
    dialog.SetMarkedType(2);
    dialog.show();
    QCOMPARE(Marks(dialog)[1]->text(), QStringLiteral(">>>"));
    // Six steps for four phases: the fifth and sixth show that the cycle starts over after ">>>".
    // The first step gives the empty text because a showing begins at ">>>".
    const QStringList expected{QString(), QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral(">>>"),
                               QString(), QStringLiteral(">")};
    for (const QString& phase : expected) {
      StepBlink(dialog);
      QCOMPARE(Marks(dialog)[1]->text(), phase);
      // Hidden marks keep step so that no row can show a stale phase.
      QCOMPARE(Marks(dialog)[0]->text(), phase);
      QCOMPARE(Marks(dialog)[2]->text(), phase);
      QVERIFY(Marks(dialog)[1]->isVisible());
    }
  }

  void markStepsOnEachTickOfItsClock() {
    TypeDialog dialog;
    dialog.SetMarkedType(0x0102);
    dialog.show();
    // Ticks sent by hand would step the mark even with a stopped clock, so its running and its
    // interval are checked separately.
    QVERIFY(BlinkTimer(dialog).isActive());
    QCOMPARE(BlinkTimer(dialog).interval(), 600);
    // The clock's tick is delivered by hand: what counts is that each tick steps the mark,
    // not how long a tick takes to come.
    const QStringList expected{QString(), QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral(">>>")};
    for (const QString& phase : expected) {
      QVERIFY(QMetaObject::invokeMethod(&BlinkTimer(dialog), "timeout"));
      QCOMPARE(Marks(dialog)[2]->text(), phase);
      QVERIFY(Marks(dialog)[2]->isVisible());
    }
  }

  void pressingAButtonGivesItsCode_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<qint32>("marked");
    QTest::addColumn<int>("code");
    QTest::newRow("Type 1.0") << 0 << 0 << 1;
    QTest::newRow("Type 2.0") << 1 << 0 << 2;
    QTest::newRow("Type 2.X") << 2 << 0 << 0x0102;
    // The pressed row decides, not the marked one: with 0x0102 marked, pressing row 0 gives 1.
    QTest::newRow("unmarked row of a marked dialog") << 0 << 0x0102 << 1;
    QTest::newRow("marked row") << 1 << 2 << 2;
  }
  void pressingAButtonGivesItsCode() {
    QFETCH(int, row);
    QFETCH(qint32, marked);
    QFETCH(int, code);
    TypeDialog dialog;
    dialog.SetFadeMs(0);
    dialog.SetMarkedType(marked);
    dialog.show();
    FlatButton* pressed = Buttons(dialog)[static_cast<std::size_t>(row)];
    QTest::mouseClick(pressed, Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenType(), quint16(code));
    // Once the dialog is hidden, isVisible is false for all its children. The loop at the end
    // therefore asks isHidden, which tells whether a button itself was hidden.
    QVERIFY(!dialog.isVisible());
    QVERIFY(!BlinkTimer(dialog).isActive());
    QCOMPARE(dialog.windowOpacity(), 0.0);
    // Only the pressed row stayed while the dialog faded.
    for (FlatButton* button : Buttons(dialog)) QCOMPARE(!button->isHidden(), button == pressed);
  }

  void nextShowingUndoesTheFade() {
    TypeDialog dialog;
    dialog.SetFadeMs(0);
    dialog.show();
    // Leaves the dialog transparent with two of its buttons hidden, the state that the second
    // showing has to undo.
    QTest::mouseClick(Buttons(dialog)[1], Qt::LeftButton);
    QCOMPARE(dialog.windowOpacity(), 0.0);

    dialog.SetMarkedType(1);
    dialog.show();
    QCOMPARE(dialog.windowOpacity(), 1.0);
    for (FlatButton* button : Buttons(dialog)) QVERIFY(button->isVisible());
    QVERIFY(Marks(dialog)[0]->isVisible());
    QCOMPARE(Marks(dialog)[0]->text(), QStringLiteral(">>>"));
  }

  void returnAndEnterChooseTheFocusedType_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // A real keypad sends Enter together with this modifier, so a handler that accepts just
    // unmodified keys would fail here.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }
  void returnAndEnterChooseTheFocusedType() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TypeDialog dialog;
    dialog.SetFadeMs(0);
    dialog.SetMarkedType(0x0102);  // the keyboard starts on Type 2.X
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Without an active window there is no focus widget and this pointer would be null, hence the
    // wait above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenType(), quint16(0x0102));
  }

  void theFadeLeavesTheWindowAnsweringAndTheChoiceStanding() {
    TypeDialog dialog;
    // Long enough for the checks below to run while the dialog is still fading.
    dialog.SetFadeMs(300);
    dialog.SetMarkedType(1);
    dialog.show();
    QTest::mouseClick(Buttons(dialog)[1], Qt::LeftButton);
    // The press returns at once and the dialog fades on while the event loop runs.
    QVERIFY(dialog.isVisible());
    // The result turns to Accepted when the fade ends, so code that reads it right after the press
    // still sees Rejected.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(Buttons(dialog)[0]->isHidden());
    // A fading dialog has been answered: Escape, the close button and a second press change nothing.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // close() returns false when the dialog refuses the close event.
    QVERIFY(!dialog.close());
    QTest::mouseClick(Buttons(dialog)[1], Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // Keeps the event loop running, which the fade needs, and allows far more than 300 ms for a
    // slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 5000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenType(), quint16(2));
    QCOMPARE(dialog.windowOpacity(), 0.0);
  }

  void closingGivesNoChoiceAndStopsTheBlink() {
    TypeDialog dialog;
    dialog.SetFadeMs(0);
    dialog.show();
    // A first showing with a real choice, so that the check after closing has an earlier code to
    // find.
    QTest::mouseClick(Buttons(dialog)[1], Qt::LeftButton);
    QCOMPARE(dialog.chosenType(), quint16(2));

    dialog.SetMarkedType(0x0102);
    // Set by hand so that the Rejected expected below has to come from the closing and cannot be
    // left over from before.
    dialog.setResult(QDialog::Accepted);
    dialog.show();
    StepBlink(dialog);
    QVERIFY(BlinkTimer(dialog).isActive());
    QVERIFY(dialog.close());

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Closing leaves the code of the earlier choice in place, so a caller has to look at result()
    // before it uses chosenType().
    QCOMPARE(dialog.chosenType(), quint16(2));
    QVERIFY(!BlinkTimer(dialog).isActive());
    QVERIFY(!dialog.isVisible());
  }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestTypeDialog)
#include "test_type_dialog.moc"
