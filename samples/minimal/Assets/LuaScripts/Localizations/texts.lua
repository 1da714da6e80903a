-- The game's texts, handed to the framework by __RELATE_LOCALIZATION_TABLE_DATA.
return { bye = "half a second later" }
