#pragma once
// What a level scene hides from the settings panel's share picture besides the panel's own
// buttons: its tool panels, thumbnails, close buttons or overlays. The panel asks its parent
// scene layer, when that layer implements this.
class ShareOverlays {
public:
    virtual ~ShareOverlays() = default;
    virtual void hideOverlaysForShare() = 0;
    // Shows again what hideOverlaysForShare() hid (close buttons only where the scene shows
    // them at that moment).
    virtual void showOverlaysAfterShare() = 0;
};
