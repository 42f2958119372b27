#pragma once
// The view/model framework: the application, view and model bases and their registry. It knows the
// application that uses it only through MvcHost (layout keys, clicks, image folders, message callbacks,
// popups and navigation), which the application installs once.
//
// A view is declared once, in its source file: class, base, root, view name and class fields. The
// declaration defines its viewClass() and registers it under root + "." + view name:
//
//   class HCRoomListView : public ViewBase {
//   public:
//       static const ViewClass& viewClass();
//       void onCreate() override;                              // calls ViewBase::onCreate()
//       void touchUp(const engine::NodePtr& sender) override;  // bare bindings' releases
//       void goShop();
//   };
//
//   HC_VIEW(HCRoomListView, ViewBase, "app.modules", "roomlist.HCRoomListView",
//           .RESOURCE_FILENAME = "RoomList", .RESOURCE_PREFIX = "RoomList_",
//           .RESOURCE_BINDING = std::vector<ResourceBinding>{"RoomList_Back",
//                                                            {"RoomList_Shop", &HCRoomListView::goShop}},
//           .BACK_VIEW = "hall.HCHallView");
//
// Its model lists its handlers in NET_CALLBACK and is declared once too, under root + "." + model name:
//
//   class HCRoomListModel : public ModelBase {
//   public:
//       static const ModelClass& modelClass();
//       std::vector<NetCallbackEntry> NET_CALLBACK() {
//           return {on<HCRoomListModel>(LogonMsgDefine::CallReplyUserInfo_1_0,
//           &HCRoomListModel::receiveUserInfo)};
//       }
//       void receiveUserInfo(const NetMessage& message);
//   };
//   HC_MODEL(HCRoomListModel, ModelBase, "app.modules", "roomlist.HCRoomListModel",
//            &HCRoomListModel::NET_CALLBACK);
//
// A class that declares no descriptor of its own builds no layout, makes no fields and binds nothing;
// BACK_VIEW, keyHandler and onSceneDone are inherited; RESOURCE_SPRITE_FRAME and NET_CALLBACK are
// collected from every class of the chain that declares one, the instance's own class first.
#include "packages/mvc/AppBase.h"
#include "packages/mvc/ModelBase.h"
#include "packages/mvc/MvcHost.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"
