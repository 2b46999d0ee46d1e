// A data asset (ability, class, profile, animator controller, material) among
// the game's data, which it may name.
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/load_context.h"

FOOTBALL_FUZZ_TARGET(data_asset) {
  fuzz::Prepare();
  if (!fuzz::WriteFile(fuzz::AssetCopy() + "/fuzz/asset.json", fuzz::Text(data, size))) return;
  engine::AssetDatabase assets(fuzz::AssetCopy());
  try {
    assets.LoadAny("fuzz/asset.json");
  } catch (const engine::LoadError&) {
  }
}
