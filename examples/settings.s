// Editor settings carried in front of the compiled macro; `zu32dis
// settings.mac` lists every setting with the factory value beside the ones
// changed here.
config
  TabWidth = 4
  ShowLineNumbers = 1
  RightMargin = 100
  MouseBlockType = _COLUMN_
  BackupExt = ".old"
  DefaultExt = "S UI TXT MD"
endconfig

proc Main()
  Message("Settings loaded")
end
