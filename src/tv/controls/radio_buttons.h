#pragma once
// TRadioButtons: one of the items is chosen; value is its index, and moving
// the cursor chooses.

#include "tv/controls/cluster.h"

namespace tv {

class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;

  void draw() override;
  bool mark(int item) const override;
  void press(int item) override;
  void movedTo(int item) override;
  void setData(const void* rec) override;
};

}  // namespace tv
