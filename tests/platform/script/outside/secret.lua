-- Lies beside the module folder; no module name may reach it.
secretLoaded = true
return {}
