#pragma once
// What a scene that opens the camera overlay lends it: the camera button the overlay re-arms
// when it is closed and the settings panel whose buttons it shows again.
namespace eng {
class Node;
}
class SettingPanel;

class CameraOwner {
public:
    virtual ~CameraOwner() = default;
    virtual eng::Node* cameraButton() = 0;
    virtual SettingPanel* settingPanel() = 0;
};
