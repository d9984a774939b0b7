#pragma once

#include "feedback/report_mail.h"
#include "feedback/report_settings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace lanmo::feedback {

// The problem-report dialog: free text and at most one picture, sent as an
// HTML mail through the makers' account. A report that cannot be sent stays
// in the dialog with its picture, so the user can try again or cancel. The
// dialog is 524 pixels wide and 363 high or more: it grows so that the
// chosen picture's row and the status lines are shown whole, but never past
// the screen, where the report text gives way first.
class TFormBugreport : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 524;
    static constexpr int kClientHeight = 363;
    static constexpr int kButtonBarHeight = 36;
    static constexpr int kMemoHeight = kClientHeight - kButtonBarHeight;
    // What the report text keeps on a screen too small for the design.
    static constexpr int kMemoLeastHeight = 80;

    // Reads the mail account from the settings file.
    explicit TFormBugreport(QWidget* parent = nullptr);
    TFormBugreport(std::optional<ReportSettings> settings, QWidget* parent);
    // A send still under way is given up.
    ~TFormBugreport() override;

    // Runs the picture file dialog; returns the chosen path or empty when the
    // user cancels. Replaceable so that tests need no file dialog.
    using PictureChooser = std::function<QString(QWidget* parent)>;
    void setPictureChooser(PictureChooser chooser) { choosePicture_ = std::move(chooser); }

    const QString& pic() const { return pic_; }
    bool sending() const { return sending_; }

    QPlainTextEdit* Memo;
    QDialogButtonBox* RzDialogButtonsBugreport;
    QPushButton* ButtonOk;            // "提交"
    QPushButton* ButtonCancel;        // "取消"
    QPushButton* ButtonHelp;          // "附图片"
    QWidget* PanelPicture;            // the chosen picture's row, hidden without one
    QLabel* LabelPicture;             // its file name; the full path as tooltip
    QPushButton* ButtonRemovePicture; // "移除"
    QLabel* LabelStatus;              // sending, or what went wrong and what to do
    QLabel* LabelDetails;             // the transport's own words after a failure

    void RzDialogButtonsBugreportClickHelp();
    void RzDialogButtonsBugreportClickOk();
    void RemovePicture();

signals:
    // After a send attempt has ended; empty error on success.
    void reportFinished(const QString& error);

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    enum class Tone { Progress, Error };
    void SendFinished(const std::optional<ReportFailure>& failure);
    void SetSending(bool sending);
    void SetPicture(const QString& path);
    void SetStatus(const QString& text, Tone tone, const QString& details = {});
    // Grows or shrinks the height so that every shown line fits whole, as
    // far as the screen has room.
    void FitHeight();
    int NeededHeight() const;
    int RoomOnScreen() const;

    std::optional<ReportSettings> settings_;
    PictureChooser choosePicture_;
    QString pic_;
    bool sending_ = false;
    int fittedFrame_ = 0; // the frame's height at the last fit
    // Shared with the sending worker: set when the dialog goes, so that the
    // transfer ends rather than hold the process at exit, where the global
    // pool waits for its tasks.
    std::shared_ptr<std::atomic<bool>> givenUp_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace lanmo::feedback
