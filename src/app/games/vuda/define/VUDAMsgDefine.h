#pragma once
// The fishing table's messages by their role: each name is the very entry of ByMsgDefine (not a copy),
// so it serves as what is sent and as the key a handler is registered under. The scene, the seats, the
// firing controls and the offline table name fishing messages only through here.
#include "app/games/vuda/define/proto/ByMsgDefine.h"

struct VUDAMsgDefine {
    static constexpr MessageEntry& Fire = ByMsgDefine::ByFire_150_101;
    static constexpr MessageEntry& Hit = ByMsgDefine::ByCrash_150_102;
    static constexpr MessageEntry& HitBomb = ByMsgDefine::ByCrashSpecial_150_104;
    static constexpr MessageEntry& CannonChange = ByMsgDefine::ByChangeCannon_150_105;
    static constexpr MessageEntry& HitBombPre = ByMsgDefine::ByPreCrashSpecial_150_106;
    static constexpr MessageEntry& Checkin = ByMsgDefine::CallByNotifyScene_150_201;
    static constexpr MessageEntry& Fish = ByMsgDefine::CallByNotifyAppearFish_150_202;
    static constexpr MessageEntry& FishTroop = ByMsgDefine::CallByNotifyFishArray_150_203;
    static constexpr MessageEntry& CannonEnergy = ByMsgDefine::CallByNotifyEnergyCannon_150_204;
    static constexpr MessageEntry& Player = ByMsgDefine::CallByNotifyPlayer_150_205;
    static constexpr MessageEntry& UpdateScore = ByMsgDefine::CallByNotifyScore_150_206;
};
