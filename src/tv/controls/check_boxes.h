#pragma once
// TCheckBoxes: each item is on or off; value has bit i set for item i (at
// most 16 items).

#include "tv/controls/cluster.h"

namespace tv {

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;

  void draw() override;
  bool mark(int item) const override;
  void press(int item) override;
};

}  // namespace tv
