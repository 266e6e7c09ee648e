-- One step of the Ardour test, run by ardour7-lua (see daw_test.sh). QV_STEP says which:
--   create   new session at 48 kHz and 90 BPM: a stereo track, the click generator, our plug-in;
--            plain settings, export "plain", save; then synced settings and a mix lane, saved
--            as the snapshot "synced"
--   reopen   load the session in a fresh process, report, export "reopened"
--   synced   load the "synced" snapshot, report, export "synced"
--   single   the shortest host's round (investigations/ardour/crash-rate.sh): new session, the
--            clicks, our plug-in unless QV_KIND is "none", plain settings, save, export "plain"; with
--            QV_INACTIVE set, the plug-in is deactivated before the save, and with QV_STOP=1 the
--            engine is stopped after the export
-- Lines starting with "QV " are read by the shell script; "QV DONE" is the last thing we do
-- before Ardour's own teardown.

local step = os.getenv ("QV_STEP")
local dir = os.getenv ("QV_SESSION")
local kind = os.getenv ("QV_KIND")
local id = os.getenv ("QV_ID")
local exports = os.getenv ("QV_EXPORTS")
local length = 96000 -- two seconds at 48 kHz

local function fail (msg)
	print ("QV FAIL " .. msg)
	os.exit (1)
end

local types = { LV2 = ARDOUR.PluginType.LV2, VST3 = ARDOUR.PluginType.VST3, VST = ARDOUR.PluginType.LXVST }

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if not backend then fail ("no Dummy backend") end
backend:set_sample_rate (48000)
backend:set_buffer_size (256)
if AudioEngine:start (false) ~= 0 then fail ("the engine did not start") end

local creating = step == "create" or step == "single"
-- QV_FOREIGN=1 (with "single"): the plug-in is not ours, so it is inserted as it is, unread and unset.
local foreign = os.getenv ("QV_FOREIGN") == "1"
if creating then
	if not create_session (dir, "qv", 48000) then fail ("create_session") end
else
	if not load_session (dir, step == "synced" and "synced" or "qv") then fail ("load_session") end
end
if Session:nominal_sample_rate () ~= 48000 then fail ("session rate " .. Session:nominal_sample_rate ()) end

local track, plugin
if creating then
	local tm = Temporal.TempoMap.fetch_writable ()
	tm:set_tempo (Temporal.Tempo (90, 90, 4), Temporal.timepos_t (0))
	Temporal.TempoMap.update (tm)

	track = Session:new_audio_track (2, 2, nil, 1, "QV", ARDOUR.PresentationInfo.max_order,
	                                 ARDOUR.TrackMode.Normal, true):front ()
	-- The Dummy backend's inputs must not reach the track.
	track:input ():disconnect_all (nil)
	local clicks = ARDOUR.LuaAPI.new_luaproc (Session, "QV Test Clicks")
	if clicks:isnil () then fail ("the click generator is not installed") end
	track:add_processor_by_index (clicks, 0, nil, true)
	-- "dc": no plug-in, but its output on silence, a DC of about 1.6e-11, from a Lua processor
	if kind == "dc" then
		track:add_processor_by_index (ARDOUR.LuaAPI.new_luaproc (Session, "QV Test DC"), 1, nil, true)
	end
end
if creating and kind ~= "none" and kind ~= "dc" then
	plugin = ARDOUR.LuaAPI.new_plugin (Session, id, types[kind], "")
	if plugin:isnil () then fail ("Ardour does not know plug-in " .. id) end
	if track:add_processor_by_index (plugin, 1, nil, true) ~= 0 then fail ("inserting the plug-in") end
elseif not creating then
	track = Session:route_by_name ("QV"):to_track ()
	if track:isnil () then fail ("no track QV in the saved session") end
	plugin = track:nth_plugin (1)
	if plugin:isnil () then fail ("no plug-in on the track after loading") end
end

-- Our 36 parameters by index. VST3 and VST 2.4 have them as plain parameters (the VST3 one adds
-- JUCE's bypass; for VST 2.4, which can do "bypass", Ardour adds a "Plugin Enable" control of its
-- own beyond the plug-in's parameters); JUCE's LV2 client has them as patch properties named
-- "...:pNN" (its control ports are latency, freewheel and enable only).
local controls = {}
local function read_plugin ()
	local insert = plugin:to_insert ()
	local info = insert:plugin (0)
	print (string.format ("QV PLUGIN name=%s maker=%s in=%d out=%d", info:name (), info:maker (),
		insert:natural_input_streams ():n_audio (), insert:natural_output_streams ():n_audio ()))

	local extra = {}
	local automatable = plugin:to_automatable ()
	for p in automatable:all_automatable_params ():iter () do
		local ac = automatable:automation_control (p, true)
		local index
		if p:type () == ARDOUR.AutomationType.PluginAutomation then
			if p:id () < info:parameter_count () and info:parameter_is_input (p:id ())
			   and info:parameter_is_control (p:id ()) and info:parameter_label (p:id ()) ~= "Bypass"
			   and kind ~= "LV2" then
				index = p:id ()
			else
				local l = info:parameter_label (p:id ())
				extra[#extra + 1] = l ~= "" and l or ac:name ()
			end
		else
			index = tonumber (ac:name ():match (":p(%d+)$"))
		end
		if index then
			if controls[index] then fail ("parameter " .. index .. " twice") end
			controls[index] = ac
		end
	end
	-- VST3 keeps the two values that do nothing (34, 35) out of automation, and Ardour then leaves
	-- them out of its list; it lists LV2 properties whatever they say.
	local automated = kind == "VST3" and 34 or 36
	local count = 0
	for i = 0, automated - 1 do
		if controls[i] then count = count + 1 end
	end
	local total = 0
	for _ in pairs (controls) do total = total + 1 end
	local function label (i)
		if kind == "LV2" then return controls[i]:name () end
		return info:parameter_label (i)
	end
	print (string.format ("QV PARAMETERS count=%d of_ours=%d other=%s first=%s last=%s", total, count,
		table.concat (extra, ","), controls[0] and label (0) or "-", controls[35] and label (35) or "-"))
	if count ~= automated or total ~= automated then fail ("expected " .. automated .. " parameters") end
end
if plugin and not foreign then read_plugin () end

local function set (i, v)
	controls[i]:set_value (v, PBD.GroupControlDisposition.NoGroup)
end
local function show (tag, list)
	local parts = {}
	for _, i in ipairs (list) do
		parts[#parts + 1] = string.format ("%d=%.6g", i, controls[i]:get_value ())
	end
	print ("QV VALUES " .. tag .. " " .. table.concat (parts, " "))
end

-- The parameters the test sets, by index: fDelaySyncButton 9, fDelayLeft 12, fFeedbackLeft 14,
-- fMixLeft 30.
local shown = { 9, 12, 14, 30 }

-- Ardour rolls the session for a second before an export ("export-preroll") so that plug-ins
-- settle; that would run the clicks through the delay once before the export, and the export
-- would then carry the preroll's echoes.
ARDOUR.config ():set_export_preroll (0)

local function export (name, from, frames)
	from = from or 0
	frames = frames or length
	local e = Session:simple_export ()
	e:set_preset ("5b3b6c52-0d5f-4a49-9a3e-5f0bb6f2a0d1") -- ours, in the private configuration
	e:set_folder (exports)
	e:set_name (name)
	e:set_range (from, from + frames)
	if not e:check_outputs () then fail ("export: no outputs") end
	if not e:run_export () then fail ("export " .. name) end
	print ("QV EXPORTED " .. name)
end

-- The plug-in's settled state on silence depends on how long it has run (see wavcheck.py);
-- 12 s of silence, far from the clicks, settle it before each export that is compared.
local function settle ()
	export ("settle", 120 * 48000, 12 * 48000)
end

local function plain_settings ()
	set (12, 0.35)
	set (14, 0.5)
	set (30, 1.0)
	-- Let a few cycles pass so that every format's host side has delivered the values.
	ARDOUR.LuaAPI.usleep (200000)
	show ("plain", shown)
end

local function save ()
	if not Session:save_state ("", false, false, false, false, false) then fail ("save") end
	print ("QV SAVED qv")
end

if step == "single" then
	if plugin and not foreign then plain_settings () end
	-- Inserted but never processing: what loading the plug-in alone does to the host.
	if plugin and os.getenv ("QV_INACTIVE") == "1" then plugin:deactivate () end
	save ()
	export ("plain")
	-- QV_STOP=1: the engine is stopped before Ardour tears the session down.
	if os.getenv ("QV_STOP") == "1" and AudioEngine:stop (false) ~= 0 then fail ("stopping the engine") end
elseif step == "create" then
	plain_settings ()
	settle ()
	export ("plain")
	save ()

	-- An eighth note at 90 BPM, and the mix stepping from all wet to all dry at 0.9 s.
	set (9, 1.0)
	set (12, 0.5)
	local mix = controls[30]
	local list = mix:alist ()
	local step_at = 43200
	-- A step, not a ramp between the two points.
	list:set_interpolation (Evoral.InterpolationStyle.Discrete)
	list:add (Temporal.timepos_t (0), 1.0, false, false)
	list:add (Temporal.timepos_t (step_at), 0.0, false, false)
	mix:set_automation_state (ARDOUR.AutoState.Play)
	-- LV2 properties reach the plug-in in a later cycle; its saved state must have them.
	ARDOUR.LuaAPI.usleep (200000)
	show ("synced", shown)
	if not Session:save_state ("synced", false, false, false, false, false) then fail ("save synced") end
	print ("QV SAVED synced")
elseif step == "reopen" then
	show ("reopened", shown)
	settle ()
	export ("reopened")
else
	show ("synced-reopened", shown)
	print (string.format ("QV LANE state=%d points=%d", controls[30]:automation_state (),
		controls[30]:alist ():size ()))
	settle ()
	export ("synced")
end
print ("QV DONE")
