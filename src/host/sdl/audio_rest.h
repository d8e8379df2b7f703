#pragma once
// An audio output that stays open (a page's audio context, SDL's disk driver) still works
// while nothing plays: in a browser the context renders silence on the page's audio thread
// and calls the page for it every few milliseconds. After a while without sound it rests,
// and the next sound wakes it; where there is nothing to save, resting does nothing.
namespace hexavarion {

void RestAudioOutput(bool rest);

}  // namespace hexavarion
