#include "handwriting/draw_result.h"
#include "handwriting/frame_hand_writing.h"
#include "handwriting/http_data.h"
#include "handwriting/query_relay.h"

#include <QMetaObject>
#include <QThreadPool>

namespace lanmo::handwriting {

void QueryRelay::Post(std::function<void(TFrameHandWriting*)> deliver) {
    QMutexLocker lock(&mutex_);
    if (!pad_)
        return;
    TFrameHandWriting* pad = pad_;
    QMetaObject::invokeMethod(
        pad, [pad, deliver = std::move(deliver)] { deliver(pad); }, Qt::QueuedConnection);
}

void TFrameHandWriting::Draw_Query() {
    const QString ink = Draw_Src.Get();
    if (ink.isEmpty())
        return;
    // One fetch object per query, made here and freed when its fetch is over.
    auto query = std::make_shared<THTTPData>();
    query->URL = recognizerUrl_;
    query->PostText = QStringLiteral("type=1&wd=") + Draw_Src.Get();
    // An extra form field, which services other than Lanmo's own ignore.
    if (!strokeEnds_.isEmpty())
        query->PostText += QStringLiteral("&ends=") + strokeEnds_;
    const std::shared_ptr<QueryRelay> relay = relay_;
    const std::uint64_t generation = inkGeneration_;
    THTTPData* fetch = query.get();
    query->FinalAction = [relay, fetch, generation] {
        relay->Post([generation, webSrc = fetch->WebSrc](TFrameHandWriting* pad) {
            pad->ApplyDrawResult(generation, webSrc);
        });
    };
    query->AbortCheck = [relay] { return relay->Detached(); };
    // Network waits stay off the user-interface thread. Strokes that come
    // faster than replies would queue queries without bound; once more wait
    // than there are workers, those that newer ink has overtaken are dropped
    // unsent, as their replies would be.
    const int backlog = queryPool_.maxThreadCount();
    relay->QueryQueued();
    queryPool_.start([query, relay, generation, backlog] {
        if (relay->QueryBegun() >= backlog && relay->Overtaken(generation))
            return;
        query->GetWebAndCookie(QString());
    });
}

void TFrameHandWriting::ApplyDrawResult(std::uint64_t generation, const QString& webSrc) {
    if (generation != inkGeneration_)
        return; // overtaken by a later stroke or a clear
    Draw_Result = ParseDrawResult(webSrc);
    if (CallBackAction)
        CallBackAction();
}

} // namespace lanmo::handwriting
