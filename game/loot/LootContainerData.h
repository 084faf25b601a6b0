// LootContainerData: settings asset of the cargo's slot grid: how many slots a row and a layer
// hold, their spacing, the scale of a pickup inside and the indicator box's extra height.
#pragma once

#include "platform/content/Asset.h"

namespace Crushline {

class LootContainerData : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("SizeElementsInside", &LootContainerData::SizeElementsInside)
            .Field("ColumnSize", &LootContainerData::ColumnSize)
            .Field("RowSize", &LootContainerData::RowSize)
            .Field("ColumnDistance", &LootContainerData::ColumnDistance)
            .Field("RowDistance", &LootContainerData::RowDistance)
            .Field("HeightDistance", &LootContainerData::HeightDistance)
            .Field("AdditionalIndicatorHeight", &LootContainerData::AdditionalIndicatorHeight);
    }

    /// Uniform scale of a pickup inside the cargo.
    float SizeElementsInside = 0.8f;
    /// Slots per row (along the pivot's -z axis).
    int ColumnSize = 5;
    /// Rows per layer (along the pivot's +x axis).
    int RowSize = 2;
    float ColumnDistance = 0.5f;
    float RowDistance = 0.5f;
    /// Spacing of layers (along +y).
    float HeightDistance = 0.5f;
    float AdditionalIndicatorHeight = 0.1f;
};

}  // namespace Crushline
