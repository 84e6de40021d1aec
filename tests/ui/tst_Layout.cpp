// Layout rules of the main window: picture and grid rectangles and the last column widths,
// in twips, for a range of window sizes.
#include <QtTest>

#include "ui/GridLayoutRules.h"

using namespace paramorph;

class tst_Layout : public QObject {
    Q_OBJECT
private slots:
    void bothGrids_data();
    void bothGrids();
    void narrowWindowKeepsPreviousSizes();
    void onlyTargetTakesTheWholeWidth();
    void lastColumnsKeepTheirMinimum_data();
    void lastColumnsKeepTheirMinimum();
};

void tst_Layout::bothGrids_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("targetLeft");
    QTest::addColumn<int>("targetWidth");
    // 42 % of (W - 600), at most 5400; the target grid gets what is left less 400.
    QTest::newRow("ordinary") << 12000 << 9000 << 4788 << 4988 << 6812;
    QTest::newRow("cap at 5400") << 20000 << 9000 << 5400 << 5600 << 14200;
    QTest::newRow("exactly 600") << 600 << 9000 << 0 << 200 << 200;
}

void tst_Layout::bothGrids() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, sourceWidth);
    QFETCH(int, targetLeft);
    QFETCH(int, targetWidth);
    const MainLayout layout = ComputeMainLayout(MainLayout{}, width, height, false);
    QCOMPARE(layout.sourceGrid, (TwipsRect{100, 100, sourceWidth, height - 1000}));
    QCOMPARE(layout.targetGrid, (TwipsRect{targetLeft, 100, targetWidth, height - 1000}));
    QCOMPARE(layout.picture,
             (TwipsRect{500, 250, width - 1000 > 0 ? width - 1000 : 0, height - 1350}));
    QCOMPARE(layout.sourceColumns[3], SourceLastColumnWidth(sourceWidth));
    QCOMPARE(layout.targetColumns[7], TargetLastColumnWidth(targetWidth));
}

void tst_Layout::narrowWindowKeepsPreviousSizes() {
    const MainLayout before = ComputeMainLayout(MainLayout{}, 12000, 9000, false);
    // Narrower than 600 twips and lower than 1000: no size may become negative, the old
    // ones stay.
    const MainLayout after = ComputeMainLayout(before, 590, 900, false);
    QCOMPARE(after.sourceGrid.width, before.sourceGrid.width);
    QCOMPARE(after.sourceGrid.height, before.sourceGrid.height);
    QCOMPARE(after.targetGrid.height, before.targetGrid.height);
    QCOMPARE(after.picture.height, before.picture.height);
    QCOMPARE(after.picture.width, before.picture.width);
    // The target grid still moves beside the (unchanged) source grid; its width would be
    // negative and stays as it was.
    QCOMPARE(after.targetGrid.left, 100 + before.sourceGrid.width + 100);
    QCOMPARE(after.targetGrid.width, before.targetGrid.width);
}

void tst_Layout::onlyTargetTakesTheWholeWidth() {
    const MainLayout layout = ComputeMainLayout(MainLayout{}, 12000, 9000, true);
    QCOMPARE(layout.targetGrid, (TwipsRect{100, 100, 11700, 8000}));
    // The hidden source grid keeps being sized, so switching back needs no extra step.
    QCOMPARE(layout.sourceGrid.width, 4788);
}

void tst_Layout::lastColumnsKeepTheirMinimum_data() {
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("small") << 1000 << 2715 << 2800;
    QTest::newRow("source just above minimum") << 5406 << 2716 << 2800;
    QTest::newRow("target just above minimum") << 11891 << 9201 << 2801;
}

void tst_Layout::lastColumnsKeepTheirMinimum() {
    QFETCH(int, gridWidth);
    QFETCH(int, source);
    QFETCH(int, target);
    QCOMPARE(SourceLastColumnWidth(gridWidth), source);
    QCOMPARE(TargetLastColumnWidth(gridWidth), target);
}

QTEST_APPLESS_MAIN(tst_Layout)
#include "tst_Layout.moc"
