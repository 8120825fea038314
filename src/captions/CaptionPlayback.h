#pragma once

// The video a caption run captions, as the run sees it: the run pauses it while the first
// captions are generated and resumes it afterwards. The player screen implements it.
class CaptionPlayback {
public:
    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;

protected:
    ~CaptionPlayback() = default;
};
