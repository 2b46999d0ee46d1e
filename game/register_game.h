#pragma once
// Registers every game component and data asset type, with the engine's own.
namespace football {

void RegisterGameTypes();

// Per game folder.
void RegisterMatchTypes();
void RegisterPlayerTypes();
void RegisterBallTypes();
void RegisterControlTypes();
void RegisterSkillsTypes();
void RegisterAiTypes();
void RegisterDuelsTypes();
void RegisterUiTypes();

}  // namespace football
