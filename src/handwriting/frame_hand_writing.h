#pragma once

#include "handwriting/final_action.h"
#include "handwriting/locked_string.h"

#include <QImage>
#include <QPolygon>
#include <QString>
#include <QThreadPool>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QToolButton;

namespace lanmo::handwriting {

struct QueryRelay;

// The handwriting pad: 183 x 183, one polyline per stroke over a background
// picture. After every stroke it sends the ink of all strokes to the
// recognition service and, when the candidates come back, stores them in
// Draw_Result and calls CallBackAction on the user-interface thread.
class TFrameHandWriting : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPadSize = 183;
    static constexpr int kPenWidth = 3;

    explicit TFrameHandWriting(QWidget* parent = nullptr);
    ~TFrameHandWriting() override;

    TLockedString Draw_Src;      // ink text of every stroke since the last clear
    QString Draw_Result;         // candidates of the last applied recognition
    TFinalAction CallBackAction; // called after Draw_Result is set

    // The recognition service, e.g. "http://127.0.0.1:6231/"; empty sends nothing.
    void SetRecognizerUrl(const QString& url) { recognizerUrl_ = url; }
    const QString& RecognizerUrl() const { return recognizerUrl_; }

    // Empties the ink and the result, removes the strokes, shows the idle
    // picture; results of queries still under way are dropped. No callback.
    void Clear();
    // Shows the picture resource `name` ("PngImage_Back", "PngImage_BackWriting").
    void LoadBackground(const QString& name);
    // Encodes stroke `Idx` (the newest), appends it to Draw_Src, queries.
    void GenetateSrc(int Idx);
    // Sends Draw_Src on a worker; the reply comes back by a queued call.
    void Draw_Query();

    int ObjectCount() const { return static_cast<int>(strokes_.size()); }
    const QPolygon& Object(int index) const { return strokes_.at(static_cast<std::size_t>(index)); }
    const QString& BackgroundName() const { return backgroundName_; }
    QToolButton* ClearButton() const { return btnClearAll_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ImageEnVect1MouseDown(Qt::MouseButton button, QPoint position);
    void ImageEnVect1NewObject();
    void btnClearAllClick();
    // Applies a reply on the user-interface thread unless newer input came.
    void ApplyDrawResult(std::uint64_t generation, const QString& webSrc);
    // Input that makes running queries stale: a stroke or a clear.
    void BumpInkGeneration();

    QToolButton* btnClearAll_ = nullptr;
    QImage background_;
    QString backgroundName_;
    std::vector<QPolygon> strokes_;
    bool drawing_ = false;
    QString recognizerUrl_;
    std::uint64_t inkGeneration_ = 0;
    // Where each stroke of Draw_Src ends, as point counts ("2a3"): sent
    // beside the ink so that the built-in service need not guess them.
    QString strokeEnds_;
    qsizetype inkPoints_ = 0;
    std::shared_ptr<QueryRelay> relay_;
    // Queries wait for the network here; several, so that one hanging request
    // does not hold up the next stroke's. Declared last: it is destroyed first
    // and waits for its fetches, which end early once the relay is detached.
    QThreadPool queryPool_;
};

} // namespace lanmo::handwriting
